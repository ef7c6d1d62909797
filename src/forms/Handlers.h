// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the program's code is entered from Qt, and the one place where its
// failures are caught: nothing a handler throws may unwind into Qt, which
// leaves that undefined.
//
// Windows connect every handler through connectHandler():
//   forms::connectHandler(Iniciar, &QPushButton::clicked, this, &Rodillo::Iniciar_Click);
// FormSlot::Load runs a window's construction and Form_Load the same way (a
// window whose load failed is left unloaded). A failure stops that handler, is
// shown to the rider in a message box and goes no further: the program lives
// on. A timer whose tick failed is switched off first, so that it does not fail
// again at every interval.
//
// Not in QApplication::notify: a failure seen there has already unwound through
// Qt's event dispatch, whose cleanups were skipped. Our widgets' event overrides
// are plumbing; the program's own code runs in the handlers.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "forms/Timer.h"

namespace zirbel::forms {

// The rider's message for a failure, or an empty text for the generic one. The
// program installs the words for the errors it knows. Returns the one before.
using FailureText = std::function<QString(std::exception_ptr)>;
FailureText setFailureText(FailureText text);

// What the rider reads for `failure`: the installed text, else the generic one.
QString failureText(std::exception_ptr failure) noexcept;
// Shows `failure` in a message box. Never throws.
void reportFailure(std::exception_ptr failure) noexcept;

// The run of our code now on the stack: every entry through catchFailure (a
// handler, a window's construction or load) is a new one; 0 outside any.
std::uint64_t currentRun() noexcept;

namespace detail {

std::exception_ptr runCatching(void (*call)(void*), void* handler) noexcept;
void timerFailed(const QPointer<Timer>& timer, std::exception_ptr failure) noexcept;

template <class T>
struct Arity : Arity<decltype(&T::operator())> {};
template <class R, class C, class... A>
struct Arity<R (C::*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)> {};
template <class R, class C, class... A>
struct Arity<R (C::*)(A...) const> : std::integral_constant<std::size_t, sizeof...(A)> {};

// Calls the handler with as many of the signal's arguments as it takes, as Qt does.
template <class Receiver, class Handler, class Args, std::size_t... I>
void callHandler(Receiver* receiver, const Handler& handler, const Args& args, std::index_sequence<I...>) {
  if constexpr (std::is_member_function_pointer_v<Handler>) {
    (receiver->*handler)(std::get<I>(args)...);
  } else {
    handler(std::get<I>(args)...);
  }
}

}  // namespace detail

// Runs `handler` and returns what it threw, or nullptr when it ended normally.
template <class F>
std::exception_ptr catchFailure(F&& handler) noexcept {
  using Fn = std::remove_reference_t<F>;
  return detail::runCatching([](void* f) { (*static_cast<Fn*>(f))(); },
                             const_cast<void*>(static_cast<const void*>(std::addressof(handler))));
}

// Runs `handler` and reports its failure; false when it failed.
template <class F>
bool runHandler(F&& handler) noexcept {
  const std::exception_ptr failure = catchFailure(std::forward<F>(handler));
  if (!failure) return true;
  reportFailure(failure);
  return false;
}

// QObject::connect for a window's handler (a member function of `receiver`, or
// a lambda that calls one), entered through runHandler.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
  constexpr std::size_t taken = detail::Arity<Handler>::value;
  return QObject::connect(sender, signal, receiver, [sender, receiver, handler](const auto&... args) {
    const auto all = std::forward_as_tuple(args...);
    auto call = [&] { detail::callHandler(receiver, handler, all, std::make_index_sequence<taken>()); };
    if constexpr (std::is_same_v<Sender, Timer>) {
      const QPointer<Timer> timer(sender);
      if (const std::exception_ptr failure = catchFailure(call)) detail::timerFailed(timer, failure);
    } else {
      (void)sender;
      runHandler(call);
    }
  });
}

}  // namespace zirbel::forms
