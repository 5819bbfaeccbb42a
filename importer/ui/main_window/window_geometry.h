#pragma once
// WindowGeometry: where the user left a window, kept between runs in the user's own settings
// (QSettings, INI format: ~/.config/Zintra/m30871.conf unless a file is named), not in the
// installation's configuration: it is per user and per desktop, changing it must not mark the
// configuration changed, and a password-protected configuration could not store it anyway.
// A stored geometry that does not fit any screen of this desktop is not restored.
#include <QString>

class QWidget;

namespace qor {

class WindowGeometry {
 public:
  // settingsFile empty: the user's settings of the program.
  explicit WindowGeometry(QString settingsFile = QString()) : file_(std::move(settingsFile)) {}

  // False (window untouched) when nothing usable is stored under the name.
  bool Restore(QWidget& window, const QString& name) const;
  void Save(const QWidget& window, const QString& name) const;

 private:
  QString file_;
};

}  // namespace qor
