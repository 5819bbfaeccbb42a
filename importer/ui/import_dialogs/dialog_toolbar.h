#pragma once
// The toolbars and button images of the import's windows. An image is looked up by its key in
// the desktop's icon theme (the key itself, then the usual theme name for it), with one of the
// style's standard pictures when the theme has neither. DialogIcon is the one place the windows
// take their pictures from.
// A toolbar button is a QAction named by its key (so tests and the dispatch find it by that
// name) whose trigger hands the key to the window's dispatch.
#include <QIcon>
#include <QString>
#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace qor {

// The picture of a key ("wizard", "help", "cancel", "save", "close", "ok", "addall", "removeall").
QIcon DialogIcon(const QWidget* widget, const QString& key);

// The window's toolbar "myToolBar": text under the pictures, not movable.
QToolBar* NewDialogToolBar(QWidget* parent);

// Adds a button; dispatch gets the key when it is triggered.
QAction* AddToolButton(QToolBar* toolBar, const QString& caption, const QString& key, const QString& toolTip,
                       const std::function<void(const QString& key)>& dispatch);

}  // namespace qor
