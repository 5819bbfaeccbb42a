/*
 * Keeps a widget's geometry between runs in an INI QSettings store. The store is either the file
 * given to the constructor or the user-scope settings of the program. Each call opens a fresh
 * QSettings object. Save writes at once, and Restore rejects geometry that lands off every screen.
 */
#include "importer/ui/main_window/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <memory>

namespace qor {
namespace {

std::unique_ptr<QSettings> Open(const QString& file) {
  if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zintra"),
                                     QStringLiteral("m30871"));
}

// Gives each window its own group. For example, "Main" becomes "Main/geometry".
QString Key(const QString& name) { return name + QStringLiteral("/geometry"); }

}  // namespace

bool WindowGeometry::Restore(QWidget& window, const QString& name) const {
  const QByteArray stored = Open(file_)->value(Key(name)).toByteArray();
  if (stored.isEmpty()) return false;
  // Kept so the window can be put back exactly as it was when the stored geometry lands off every
  // screen.
  const QRect before = window.geometry();
  if (!window.restoreGeometry(stored)) return false;
  // A window stored on a screen that is gone would open out of reach.
  for (const QScreen* screen : QGuiApplication::screens()) {
    // Partial overlap with any screen's available area is enough to keep the restored geometry.
    if (screen->availableGeometry().intersects(window.frameGeometry())) return true;
  }
  window.setGeometry(before);
  return false;
}

void WindowGeometry::Save(const QWidget& window, const QString& name) const {
  std::unique_ptr<QSettings> settings = Open(file_);
  settings->setValue(Key(name), window.saveGeometry());
  // Writes to disk now instead of waiting for the QSettings object to be destroyed.
  settings->sync();
}

}  // namespace qor
