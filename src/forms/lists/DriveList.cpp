// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/lists/DriveList.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

#include "forms/lists/ListError.h"

namespace zirbel::forms {

namespace {

// Fills a drop-down with the machine's roots and reports a change of the chosen one. The platform
// block supplies the roots, their labels and the form drive() returns; the class below is the same
// for both systems. Each entry keeps its root in kRootRole, which drive(), indexHolding() and
// setDrives() read instead of the label. showPopup() reads the roots again through setDrives(),
// which tries to keep the choice.
constexpr int kRootRole = Qt::UserRole;

// What differs between the systems: how paths compare, which roots the
// machine offers, how one is shown, and what drive() gives for it.
#ifdef Q_OS_WIN

constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;

QStringList machineRoots() {
  QStringList roots;
  for (const QFileInfo& d : QDir::drives()) roots << QDir::toNativeSeparators(d.absoluteFilePath());
  return roots;
}

// "c: [DATOS]"
QString label(const QString& root) {
  QString text = root.left(2).toLower();
  const QString name = QStorageInfo(root).name();
  if (!name.isEmpty()) text += QStringLiteral(" [%1]").arg(name);
  return text;
}

// "c:", not its root: a directory list set to it opens that drive's current
// directory, as a change of drive does.
QString driveOf(const QString& root) {
  return root.left(2).toLower();
}

#else

constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;

// Compares the whole type name, so a disk type such as "ext4" passes.
bool pseudoKind(const QByteArray& type) {
  static const char* const kinds[] = {
      "proc",       "sysfs",   "devtmpfs",    "devpts",   "tmpfs",      "ramfs",  "cgroup",    "cgroup2",
      "securityfs", "debugfs", "tracefs",     "pstore",   "bpf",        "mqueue", "hugetlbfs", "configfs",
      "fusectl",    "autofs",  "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",   "squashfs",
  };
  return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return type == k; });
}

// The /run/media test must come before the loop, where "/run" would match it.
bool underSystemTree(const QString& root) {
  // /run/media is where desktops mount removable drives; the rest of /run is not for browsing.
  if (root.startsWith(QLatin1String("/run/media/")) || root == QLatin1String("/run/media")) return false;
  for (const char* tree : {"/proc", "/sys", "/dev", "/run", "/snap"}) {
    const QLatin1String t(tree);
    // The added "/" keeps the match to whole path parts: "/dev/shm" is under "/dev", but "/devel"
    // is not.
    if (root == t || root.startsWith(t + QLatin1Char('/'))) return true;
  }
  return false;
}

QStringList machineRoots() {
  QStringList roots;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString root = v.rootPath();
    // Volumes that report no size have nothing to browse.
    if (!v.isValid() || !v.isReady() || v.bytesTotal() <= 0) continue;
    if (pseudoKind(v.fileSystemType()) || underSystemTree(root)) continue;
    const QFileInfo info(root);
    // Mounts of single files, and volumes this user may not enter.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) continue;
    // One mount point can be listed more than once when volumes are mounted over each other.
    if (!roots.contains(root)) roots << root;
  }
  std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
    if ((a == QLatin1String("/")) != (b == QLatin1String("/"))) return a == QLatin1String("/");
    return a < b;
  });
  // The filters above can drop the root volume, for instance when it is a tmpfs or squashfs. It is
  // put back after the sort, so it still comes first and the list is never empty.
  if (!roots.contains(QLatin1String("/"))) roots.prepend(QStringLiteral("/"));
  return roots;
}

QString label(const QString& root) {
  return QDir::toNativeSeparators(root);
}

QString driveOf(const QString& root) {
  return root;
}

#endif

}  // namespace

// The entries must exist before setDrive() can look for the working directory. The connection
// comes last, so filling the list emits no changed().
DriveList::DriveList(QWidget* parent, const QString& name) : QComboBox(parent) {
  setObjectName(name);
  setEditable(false);
  setDrives(systemDrives());
  {
    QSignalBlocker block(this);
    setDrive(QDir::currentPath());
  }
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index -1 means that no drive is chosen, which is not reported as a change.
    if (index >= 0) emit changed();
  });
}

QStringList DriveList::systemDrives() {
  return machineRoots();
}

QString DriveList::drive() const {
  return driveOf(currentData(kRootRole).toString());
}

// Several roots can hold one path, and the longest wins. With "/" and "/media/usb" listed,
// "/media/usb/rutas" is under both, and length 10 beats length 1. Returns -1 when none holds it.
int DriveList::indexHolding(const QString& path) const {
  const QString target = absoluteDirPath(path);
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = absoluteDirPath(itemData(i, kRootRole).toString());
    // With the closing "/", the root "/media/usb" does not claim "/media/usb2". A root that
    // already ends in one, such as "/", is left as it is.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    const bool holds = target.compare(root, kPathCase) == 0 || target.startsWith(prefix, kPathCase);
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  return best;
}

// Choosing the drive that is already current emits nothing, because Qt signals an index only when
// it changes.
void DriveList::setDrive(const QString& path) {
  const int index = indexHolding(path);
  if (index >= 0) setCurrentIndex(index);
}

void DriveList::setDrives(const QStringList& roots) {
  // Read before clear(), which would lose it. The root is kept rather than the index, since added
  // or removed drives shift the positions.
  const QString chosen = currentData(kRootRole).toString();
  QSignalBlocker block(this);
  clear();
  for (const QString& root : roots) addItem(label(root), QDir::toNativeSeparators(root));
  const int index = findData(chosen, kRootRole);
  // A chosen root that is no longer listed gives way to the first entry, or to -1 in an empty
  // list.
  setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

// The entries are replaced before the base class opens the popup, so it opens with the new ones.
void DriveList::showPopup() {
  setDrives(systemDrives());
  QComboBox::showPopup();
}

}  // namespace zirbel::forms
