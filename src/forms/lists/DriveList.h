// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A drive list: a drop-down of the machine's drives. On Windows the drive
// letters; elsewhere the mounted volumes a user can browse, "/" first, without
// pseudo, memory and sandbox file systems. Starts at the drive of the working
// directory. changed() is the Change event: it comes whenever the chosen drive
// changes, by the user or by setDrive().

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace zirbel::forms {

class DriveList : public QComboBox {
  Q_OBJECT
 public:
  DriveList(QWidget* parent, const QString& name);

  // The chosen drive: on Windows its letter and colon ("c:"), which a directory
  // list opens at that drive's current directory; elsewhere the volume's root
  // ("/", "/media/usb").
  QString drive() const;
  // Chooses the drive that holds `path`; nothing if no listed drive does.
  void setDrive(const QString& path);

  // Replaces the entries with these roots (tests give their own), keeping the
  // chosen drive when it is still listed. No Change event.
  void setDrives(const QStringList& roots);
  // The roots the machine offers now.
  static QStringList systemDrives();

 signals:
  void changed();

 protected:
  // The list is read again each time it drops down, so a stick plugged in shows.
  void showPopup() override;

 private:
  int indexHolding(const QString& path) const;
};

}  // namespace zirbel::forms
