// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rider's Bluetooth LE sensors as the windows see them: a scan for speed
// and cadence sensors and heart-rate straps, and a link to the chosen ones that
// hands on each measurement as it arrives. Standard library only, so a window
// and its tests can use a stand-in. The real hub comes from the Bluetooth
// module (bluetooth/SensorsLoader.h).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zirbel::bluetooth {

// What a sensor measures, as bits of one number.
enum Offer : unsigned {
  kCadence = 1u << 0,
  kSpeed = 1u << 1,
  kPulse = 1u << 2,
};

struct FoundSensor {
  std::string address;  // "C0:FF:EE:00:00:01", the key the choice is kept by
  std::string name;     // as the sensor advertises it; may be empty
  unsigned offers = 0;  // Offer bits
};

// The two measurements a sensor notifies.
enum class Measurement {
  SpeedCadence,  // 0x2A5B of the Cycling Speed and Cadence service
  HeartRate,     // 0x2A37 of the Heart Rate service
};

struct Notification {
  std::string address;
  Measurement measurement = Measurement::SpeedCadence;
  std::vector<std::uint8_t> bytes;  // the characteristic's value as sent
  std::int64_t steadyNs = 0;        // when it arrived, on the steady clock
};

enum class ScanState {
  Scanning,
  Finished,     // the scan's time is over
  NoAdapter,    // no Bluetooth adapter (or no Bluetooth service) on this machine
  PoweredOff,   // an adapter that is switched off
  Failed,       // the adapter refused the scan
  Missing,      // the program found no Bluetooth module to load
  Unsupported,  // this build of the program has no Bluetooth
};

enum class LinkState {
  Searching,    // scanning for the sensor
  Connecting,   // found; connecting and subscribing
  Receiving,    // notifications are on
  Waiting,      // lost or not found: waiting before the next search
  NoAdapter,    // as ScanState::NoAdapter; tried again after the wait
  Unsupported,  // no module, or a build without Bluetooth: never connects
};

// After a drop or a failed attempt the link waits, longer after each failure
// in a row, before it scans again: first, then twice as long, up to most.
struct ReconnectWait {
  int firstMs = 1000;
  int mostMs = 30000;
};

// How long to wait before attempt `failures` + 1 (0: after the first failure).
inline int reconnectWaitMs(const ReconnectWait& wait, int failures) {
  std::int64_t ms = wait.firstMs;
  for (int k = 0; k < failures && ms < wait.mostMs; ++k) ms *= 2;
  return static_cast<int>(ms < wait.mostMs ? ms : wait.mostMs);
}

struct ScanEvents {
  // A sensor of either service; again for the same address when what it offers
  // is known better (the speed and cadence sensor's feature read).
  std::function<void(const FoundSensor&)> found;
  std::function<void(ScanState)> state;
};

struct LinkEvents {
  std::function<void(const Notification&)> notified;
  std::function<void(const std::string& address, LinkState)> state;
};

// Every callback runs on the thread that opened the hub, from its event loop,
// never inside the call that started it; none runs after the hub is gone. No
// call waits on Bluetooth.
class SensorHub {
 public:
  virtual ~SensorHub() = default;
  // Scans for `seconds`, reporting sensors of the two services only. A new scan
  // replaces the one under way.
  virtual void scan(int seconds, ScanEvents events) = 0;
  virtual void stopScan() = 0;
  // Connects to the sensors at `addresses`, subscribes to their measurements and
  // keeps them connected, reconnecting after a drop (scan first, then connect).
  // Replaces the sensors followed before.
  virtual void follow(std::vector<std::string> addresses, LinkEvents events, ReconnectWait wait = {}) = 0;
  virtual void stopFollowing() = 0;
};

}  // namespace zirbel::bluetooth
