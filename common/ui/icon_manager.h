#pragma once
// IconManager: the one source of the windows' pictures, one per image key ("wizard", "help",
// "ok", ...). The pictures are small SVG drawings shipped in the program's resources
// (":/icons/<key>.svg"), rendered through Qt SVG at the usual toolbar and button sizes so they
// look sharp at any size. Keys are looked up without regard to case, since the windows' own
// button keys differ in case ("Close", "close"). A key without a drawing still gets a picture
// (a neutral placeholder), because a window must always receive one; has() tells them apart.
// One per program, created before the first window and handed to every window by reference.
// Both programs use it (the drawings are resources of the shared window library).
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace qor {

class IconManager {
 public:
  IconManager() = default;
  IconManager(const IconManager&) = delete;
  IconManager& operator=(const IconManager&) = delete;

  // Every key that has its own drawing, sorted.
  static QStringList keys();
  static bool has(const QString& key);

  // The picture of the key at the toolbar and button sizes (16, 20, 24, 32, 48 pixels).
  QIcon icon(const QString& key) const;
  // The picture of the key drawn at one size (device pixels).
  static QPixmap pixmap(const QString& key, int size);

  // Makes the drawings the program's icon theme ("qor-zintra"): every key, and the usual
  // freedesktop names of the dialogs' buttons ("document-save", "help-contents", ...), so windows
  // that ask QIcon::fromTheme get these pictures too. Pictures the theme lacks still come from
  // the desktop's theme. Needs a QGuiApplication.
  static void InstallIconTheme();
  static constexpr const char* kThemeName = "qor-zintra";

 private:
  mutable QHash<QString, QIcon> cache_;
};

}  // namespace qor
