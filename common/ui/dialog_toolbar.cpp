/*
 * Builds the fixed toolbar of the configuration windows and picks each button's image from a key.
 * ButtonIcon maps a key to a desktop theme icon, falls back to a standard image of the style, and
 * enlarges images smaller than the toolbar size. DialogToolbar creates one QAction per button
 * through MakeButton and stores the key as the action's data. Its single actionTriggered
 * connection hands that key, lower-cased, to the window's handler.
 */
#include "common/ui/dialog_toolbar.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

namespace qor {
namespace {

// Edge in pixels of toolbar images, used both as the toolbar's icon size and as the size
// ButtonIcon makes sure an icon can deliver.
constexpr int kToolbarImage = 24;

struct KeyImage {
  const char* themeName;
  QStyle::StandardPixmap fallback;
};

const QHash<QString, KeyImage>& KeyImages() {
  static const QHash<QString, KeyImage> images = {
      {QStringLiteral("check"), {"dialog-ok-apply", QStyle::SP_DialogApplyButton}},
      {QStringLiteral("save"), {"document-save", QStyle::SP_DialogSaveButton}},
      {QStringLiteral("help"), {"help-contents", QStyle::SP_DialogHelpButton}},
      {QStringLiteral("close"), {"window-close", QStyle::SP_DialogCloseButton}},
      {QStringLiteral("connect"), {"network-connect", QStyle::SP_DriveNetIcon}},
      {QStringLiteral("add"), {"media-playback-start", QStyle::SP_MediaPlay}},
      {QStringLiteral("stop"), {"media-playback-stop", QStyle::SP_MediaStop}},
      {QStringLiteral("refresh"), {"view-refresh", QStyle::SP_BrowserReload}},
      {QStringLiteral("order"), {"document-open", QStyle::SP_FileDialogContentsView}},
      {QStringLiteral("ok"), {"dialog-ok", QStyle::SP_DialogOkButton}},
      {QStringLiteral("cancel"), {"dialog-cancel", QStyle::SP_DialogCancelButton}},
      {QStringLiteral("folder"), {"folder-open", QStyle::SP_DirOpenIcon}},
      {QStringLiteral("settings"), {"configure", QStyle::SP_FileDialogDetailedView}},
      {QStringLiteral("search"), {"edit-find", QStyle::SP_FileDialogContentsView}},
      {QStringLiteral("launch"), {"system-run", QStyle::SP_ArrowRight}},
  };
  return images;
}

}  // namespace

QIcon ButtonIcon(const QString& key, const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // Lower-casing lets "Close" and "close" find the same entry.
  const auto found = KeyImages().constFind(key.toLower());
  if (found == KeyImages().constEnd()) return QIcon();
  const QIcon icon =
      QIcon::fromTheme(QLatin1String(found->themeName), style->standardIcon(found->fallback, nullptr, widget));
  // Some standard images exist only small; a toolbar image is drawn at its full size like the others.
  const QPixmap largest = icon.pixmap(QSize(kToolbarImage, kToolbarImage));
  // QIcon::pixmap never returns more than the requested size, so a width under 24 means the best
  // image is smaller. For example, a 16x16 standard image is scaled to 24x24 and added to a copy,
  // which then offers both sizes. A null pixmap is returned unchanged.
  if (largest.isNull() || largest.width() >= kToolbarImage) return icon;
  QIcon sized(icon);
  sized.addPixmap(largest.scaled(kToolbarImage, kToolbarImage, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return sized;
}

DialogToolbar::DialogToolbar(QWidget* window, Handler handler)
    : toolbar_(new QToolBar(window)), handler_(std::move(handler)) {
  toolbar_->setObjectName(QStringLiteral("myToolBar"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setIconSize(QSize(kToolbarImage, kToolbarImage));
  QObject::connect(toolbar_, &QToolBar::actionTriggered, toolbar_, [this](QAction* action) {
    const QString key = action->data().toString();
    // Actions without data, such as separators, give an empty key and are ignored. The handler
    // always sees the key in lower case, so a button added as "Close" arrives as "close".
    if (!key.isEmpty() && handler_) handler_(key.toLower());
  });
}

namespace {

QAction* MakeButton(QToolBar* toolbar, const QString& key, const QString& caption, const QString& tooltip) {
  auto* action = new QAction(ButtonIcon(key, toolbar), caption, toolbar);
  action->setObjectName(key);
  action->setData(key);
  action->setToolTip(tooltip.isEmpty() ? caption : tooltip);
  return action;
}

}  // namespace

QAction* DialogToolbar::add(const QString& key, const QString& caption, const QString& tooltip) {
  QAction* action = MakeButton(toolbar_, key, caption, tooltip);
  toolbar_->addAction(action);
  return action;
}

QAction* DialogToolbar::insert(int position, const QString& key, const QString& caption, const QString& tooltip) {
  QAction* action = MakeButton(toolbar_, key, caption, tooltip);
  const QList<QAction*> actions = toolbar_->actions();
  // A position outside 0..count-1, e.g. -1 or the action count, gives no anchor, so the button and
  // its separator are appended at the end; positions count every action, separators included.
  QAction* before = position >= 0 && position < actions.size() ? actions[position] : nullptr;
  toolbar_->insertAction(before, action);
  // Inserted after the button and before the same anchor, so the separator lands between the new
  // button and the one that was at position.
  toolbar_->insertSeparator(before);
  return action;
}

// Compares the stored key exactly, so the case must match the one passed to add; only the first
// match is returned.
QAction* DialogToolbar::button(const QString& key) const {
  for (QAction* action : toolbar_->actions())
    if (action->data().toString() == key) return action;
  return nullptr;
}

void DialogToolbar::addConfigurationButtons(bool withSave) {
  add(QStringLiteral("check"), QStringLiteral("Apply Settings"), QLatin1String(ToolbarTips::kApply));
  if (withSave) add(QStringLiteral("save"), QStringLiteral("Save Settings"), QLatin1String(ToolbarTips::kSave));
  toolbar_->addSeparator();
  add(QStringLiteral("help"), QStringLiteral("Help"), QLatin1String(ToolbarTips::kHelp));
  add(QStringLiteral("Close"), QStringLiteral("Close"), QLatin1String(ToolbarTips::kClose));
}

}  // namespace qor
