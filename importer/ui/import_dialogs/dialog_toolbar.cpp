/*
 * Gives the import windows their toolbar and button pictures. DialogIcon turns a key into a
 * picture using a fixed table: it tries theme names first and falls back to a style picture.
 * NewDialogToolBar makes a toolbar that stays fixed in place. AddToolButton ties the two together:
 * it adds an action whose picture comes from DialogIcon and whose trigger passes the key to the
 * window's dispatch.
 */
#include "importer/ui/import_dialogs/dialog_toolbar.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

namespace qor {
namespace {

struct IconChoice {
  const char* key;
  const char* themeName;
  QStyle::StandardPixmap fallback;
};

// Keys are matched after lower-casing, so "Help" and "help" get the same entry. "removeall" and
// "clear" share the theme name edit-clear but fall back to different style pictures.
constexpr IconChoice kIcons[] = {
    {"wizard", "system-run", QStyle::SP_MediaPlay},
    {"help", "help-contents", QStyle::SP_DialogHelpButton},
    {"cancel", "dialog-cancel", QStyle::SP_DialogCancelButton},
    {"ok", "dialog-ok", QStyle::SP_DialogOkButton},
    {"save", "document-save", QStyle::SP_DialogSaveButton},
    {"close", "window-close", QStyle::SP_DialogCloseButton},
    {"addall", "edit-select-all", QStyle::SP_DialogYesButton},
    {"removeall", "edit-clear", QStyle::SP_DialogNoButton},
    {"clear", "edit-clear", QStyle::SP_LineEditClearButton},
};

}  // namespace

QIcon DialogIcon(const QWidget* widget, const QString& key) {
  const QString lower = key.toLower();
  for (const IconChoice& choice : kIcons) {
    if (lower != QLatin1String(choice.key)) continue;
    // The key itself first (a theme made for this program), then the desktop's usual name.
    for (const QString& name : {lower, QString::fromLatin1(choice.themeName)}) {
      const QIcon themed = QIcon::fromTheme(name);
      if (!themed.isNull()) return themed;
    }
    return widget->style()->standardIcon(choice.fallback, nullptr, widget);
  }
  // A key not in the table gets only a theme lookup of the lowered key, with no style fallback, so
  // the icon may be null.
  return QIcon::fromTheme(lower);
}

QToolBar* NewDialogToolBar(QWidget* parent) {
  auto* toolBar = new QToolBar(parent);
  toolBar->setObjectName(QStringLiteral("myToolBar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar->setIconSize(QSize(24, 24));
  return toolBar;
}

QAction* AddToolButton(QToolBar* toolBar, const QString& caption, const QString& key, const QString& toolTip,
                       const std::function<void(const QString& key)>& dispatch) {
  QAction* action = toolBar->addAction(DialogIcon(toolBar, key), caption);
  action->setObjectName(key);
  action->setData(key);
  if (!toolTip.isEmpty()) action->setToolTip(toolTip);
  // The lambda holds its own copies of dispatch and key, so the caller's objects need not outlive
  // the button. Using the toolbar as context drops the connection when the toolbar goes.
  QObject::connect(action, &QAction::triggered, toolBar, [dispatch, key] { dispatch(key); });
  return action;
}

}  // namespace qor
