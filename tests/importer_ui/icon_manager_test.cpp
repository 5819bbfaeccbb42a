// The icon manager: one picture per key, from the drawings the program ships.
#include <gtest/gtest.h>

#include <QImage>

#include "common/ui/icon_manager.h"

namespace qor::ui::test {
namespace {

// Whether the picture has anything drawn in it.
bool HasInk(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 0) return true;
    }
  }
  return false;
}

TEST(IconManager, EveryKeyTheWindowsUseHasItsOwnDrawing) {
  // The main window's and the dialogs' keys, and the standard buttons.
  for (const char* key : {"wizard", "selectvar", "setup", "help", "zintra", "exit", "ok", "cancel", "save", "close",
                          "Close", "check", "connect", "settings", "refresh", "add", "stop", "order", "upload",
                          "calendar", "database", "user", "addall", "removeall"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(IconManager::has(QLatin1String(key)));
    EXPECT_TRUE(HasInk(IconManager::pixmap(QLatin1String(key), 24)));
  }
  EXPECT_GE(IconManager::keys().size(), 20);
  EXPECT_FALSE(IconManager::keys().contains(QStringLiteral("unknown")));
}

TEST(IconManager, EveryShippedDrawingRendersAtEverySize) {
  for (const QString& key : IconManager::keys()) {
    for (int size : {16, 24, 48}) {
      const QPixmap picture = IconManager::pixmap(key, size);
      EXPECT_EQ(picture.size(), QSize(size, size)) << key.toStdString();
      EXPECT_TRUE(HasInk(picture)) << key.toStdString() << " at " << size;
    }
  }
}

TEST(IconManager, AKeyWithoutADrawingStillGetsAPicture) {
  IconManager icons;
  for (const char* key : {"import", "no-such-key", "", "../zintra"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(IconManager::has(QLatin1String(key)));
    const QIcon icon = icons.icon(QLatin1String(key));
    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(HasInk(icon.pixmap(24, 24)));
  }
  EXPECT_EQ(icons.icon(QStringLiteral("HELP")).cacheKey(), icons.icon(QStringLiteral("help")).cacheKey());
}

}  // namespace
}  // namespace qor::ui::test

namespace qor::ui::test {
namespace {

TEST(IconManager, TheDrawingsBecomeTheProgramsIconTheme) {
  IconManager::InstallIconTheme();
  EXPECT_EQ(QIcon::themeName(), QLatin1String(IconManager::kThemeName));
  // Dialogs ask by key, or by the usual name of a button's picture.
  for (const char* name : {"save", "help", "wizard", "addall", "document-save", "help-contents", "window-close",
                           "dialog-ok-apply", "network-connect", "dialog-ok", "dialog-cancel", "view-refresh",
                           "media-playback-start", "media-playback-stop", "folder-open", "edit-select-all"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(QIcon::hasThemeIcon(QLatin1String(name)));
    EXPECT_TRUE(HasInk(QIcon::fromTheme(QLatin1String(name)).pixmap(24, 24)));
  }
  IconManager::InstallIconTheme();  // twice changes nothing
  EXPECT_EQ(QIcon::themeName(), QLatin1String(IconManager::kThemeName));
}

}  // namespace
}  // namespace qor::ui::test
