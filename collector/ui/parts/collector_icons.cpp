/*
 * Resolves button pictures and draws the run-state icons. CollectorButtonIcon tries three sources
 * in order: the shared icon manager's drawings, then the collector's own key table, then the
 * shared toolbar's ButtonIcon. A key in the table gets its desktop theme image, or the style's
 * standard image when the theme has none, enlarged to toolbar size when only small. RunStateIcon
 * paints one picture per size for a state, so the tray and window icons are drawn, not loaded. The
 * program icon is the Running picture.
 */
#include "collector/ui/parts/collector_icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include "common/ui/dialog_toolbar.h"
#include "common/ui/icon_manager.h"

namespace qor {
namespace {

// Edge in pixels of a top-toolbar image; FullSize scales smaller standard images up to it.
constexpr int kToolbarImage = 24;

// One collector key's picture: the theme icon name tried first, and the style's standard image
// used when the theme has none.
struct KeyImage {
  const char* themeName;
  QStyle::StandardPixmap fallback;
};

// The keys are lower case and callers look them up with key.toLower(); the table is built once, on
// first use.
const QHash<QString, KeyImage>& CollectorKeyImages() {
  static const QHash<QString, KeyImage> images = {
      {QStringLiteral("run"), {"media-playback-start", QStyle::SP_MediaPlay}},
      {QStringLiteral("pause"), {"media-playback-pause", QStyle::SP_MediaPause}},
      {QStringLiteral("erase"), {"edit-clear", QStyle::SP_DialogResetButton}},
      {QStringLiteral("zintra"), {"help-about", QStyle::SP_MessageBoxInformation}},
      {QStringLiteral("wizard"), {"system-switch-user", QStyle::SP_BrowserReload}},
      {QStringLiteral("merge"), {"document-import", QStyle::SP_ArrowDown}},
      {QStringLiteral("book_edit"), {"document-export", QStyle::SP_FileDialogDetailedView}},
      {QStringLiteral("open"), {"list-add", QStyle::SP_FileLinkIcon}},
      {QStringLiteral("page"), {"text-x-generic", QStyle::SP_FileIcon}},
      {QStringLiteral("exit"), {"application-exit", QStyle::SP_TitleBarCloseButton}},
  };
  return images;
}

// Some standard images exist only small; a toolbar image is drawn at its full size like the others.
QIcon FullSize(const QIcon& icon) {
  // QIcon::pixmap never returns more than the asked size, so a width below 24 means the icon holds
  // only smaller images; a null pixmap or a full-width one leaves the icon unchanged.
  const QPixmap largest = icon.pixmap(QSize(kToolbarImage, kToolbarImage));
  if (largest.isNull() || largest.width() >= kToolbarImage) return icon;
  QIcon sized(icon);
  // Adding the scaled copy gives the icon a 24-pixel entry: a 16x16 standard image gains a 24x24
  // version, and the 16-pixel one stays for small uses.
  sized.addPixmap(largest.scaled(kToolbarImage, kToolbarImage, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return sized;
}

QPixmap StatePicture(CollectorRunState state, int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill;
  switch (state) {
    case CollectorRunState::Running: fill = QColor(0x2e, 0x9d, 0x3a); break;
    case CollectorRunState::Paused: fill = QColor(0xe0, 0x9a, 0x12); break;
    case CollectorRunState::Manual: fill = QColor(0x2f, 0x6f, 0xc6); break;
  }
  // All coordinates are fractions of the side, so every size in RunStateIcon gets the same
  // drawing; at 32 pixels the ring pen is 2 wide and the disc spans 1.92 to 30.08.
  const qreal s = size;
  p.setPen(QPen(fill.darker(140), s / 16));
  p.setBrush(fill);
  p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  switch (state) {
    case CollectorRunState::Running: {
      QPainterPath play;
      play.moveTo(s * 0.38, s * 0.28);
      play.lineTo(s * 0.74, s * 0.50);
      play.lineTo(s * 0.38, s * 0.72);
      play.closeSubpath();
      p.drawPath(play);
      break;
    }
    case CollectorRunState::Paused:
      p.drawRect(QRectF(s * 0.33, s * 0.28, s * 0.12, s * 0.44));
      p.drawRect(QRectF(s * 0.55, s * 0.28, s * 0.12, s * 0.44));
      break;
    case CollectorRunState::Manual: {
      // A clock face: a run over a chosen period.
      p.setPen(QPen(Qt::white, s / 12, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(s * 0.27, s * 0.27, s * 0.46, s * 0.46));
      p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, s * 0.35));
      p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.62, s * 0.56));
      break;
    }
  }
  return picture;
}

}  // namespace

QIcon CollectorButtonIcon(const QString& key, const QWidget* widget) {
  static const IconManager drawings;
  // The drawings object is made once and reused for every call; IconManager::has is asked
  // statically.
  if (IconManager::has(key)) return drawings.icon(key);
  const auto found = CollectorKeyImages().constFind(key.toLower());
  if (found == CollectorKeyImages().constEnd()) return ButtonIcon(key, widget);
  // Without a widget, the application's style supplies the fallback image.
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return FullSize(QIcon::fromTheme(QLatin1String(found->themeName), style->standardIcon(found->fallback, nullptr, widget)));
}

QIcon RunStateIcon(CollectorRunState state) {
  QIcon icon;
  // Several sizes let the desktop pick the nearest one instead of scaling a single picture.
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(StatePicture(state, size));
  return icon;
}

QIcon CollectorProgramIcon() { return RunStateIcon(CollectorRunState::Running); }

}  // namespace qor
