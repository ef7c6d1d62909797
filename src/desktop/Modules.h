// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's modules: Qt plugins loaded the first time a window needs them,
// so that a start which needs none pays nothing for them.

#include <QDir>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

namespace zirbel::desktop {

// The folders searched, in order: beside the program, then where the
// installation puts its modules.
QStringList moduleDirs();
// An empty list restores the default search.
void setModuleDirs(const QStringList& dirs);

// The module in `file` from the first of `dirs` that holds one with interface
// T; nullptr if none does. Never unloaded: what it made may outlive the call.
template <class T>
T* loadModule(const QString& file, const QStringList& dirs) {
  for (const QString& dir : dirs) {
    QPluginLoader loader(QDir(dir).filePath(file));
    if (auto* m = qobject_cast<T*>(loader.instance())) return m;
  }
  return nullptr;
}

}  // namespace zirbel::desktop
