/*
 * Renders the SVG drawings under ":/icons/" into pixmaps and icons and registers them as the
 * program's icon theme. Every lookup lower-cases the key, and a key without its own drawing falls
 * back to the placeholder drawing. icon() caches one multi-size QIcon per lower-case key.
 */
#include "common/ui/icon_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace qor {
namespace {

constexpr const char* kFolder = ":/icons/";
constexpr const char* kPlaceholder = "unknown";
constexpr int kSizes[] = {16, 20, 24, 32, 48};

QString PathOf(const QString& key) { return QLatin1String(kFolder) + key.toLower() + QStringLiteral(".svg"); }

}  // namespace

QStringList IconManager::keys() {
  QStringList result;
  const QFileInfoList files = QDir(QLatin1String(kFolder)).entryInfoList({QStringLiteral("*.svg")}, QDir::Files);
  for (const QFileInfo& file : files) {
    if (file.completeBaseName() != QLatin1String(kPlaceholder)) result << file.completeBaseName();
  }
  std::sort(result.begin(), result.end());
  return result;
}

bool IconManager::has(const QString& key) {
  return !key.isEmpty() && key.toLower() != QLatin1String(kPlaceholder) && QFileInfo::exists(PathOf(key));
}

QPixmap IconManager::pixmap(const QString& key, int size) {
  QSvgRenderer renderer(PathOf(has(key) ? key : QString::fromLatin1(kPlaceholder)));
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  // A placeholder drawing that cannot be loaded leaves the picture fully transparent instead of
  // failing.
  if (!renderer.isValid()) return picture;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return picture;
}

void IconManager::InstallIconTheme() {
  const QString ours = QString::fromLatin1(kThemeName);
  const QString desktop = QIcon::themeName();
  // Returns at once when the theme is already ours, so repeated calls change nothing and our own
  // theme is never made its own fallback.
  if (desktop == ours) return;
  QStringList paths = QIcon::themeSearchPaths();
  if (!paths.contains(QStringLiteral(":/icontheme"))) paths.prepend(QStringLiteral(":/icontheme"));
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(ours);
  // What the drawings do not cover still comes from the desktop's own theme.
  if (!desktop.isEmpty() && desktop != QLatin1String("hicolor") && QIcon::fallbackThemeName().isEmpty()) {
    QIcon::setFallbackThemeName(desktop);
  }
}

QIcon IconManager::icon(const QString& key) const {
  const QString lookup = key.toLower();
  auto found = cache_.constFind(lookup);
  if (found != cache_.constEnd()) return *found;
  QIcon result;
  // Adds five pixmaps per key, from 16 to 48 pixels, so QIcon can pick the closest size. Later
  // calls with the key in any case return the cached icon.
  for (int size : kSizes) result.addPixmap(pixmap(lookup, size));
  cache_.insert(lookup, result);
  return result;
}

}  // namespace qor
