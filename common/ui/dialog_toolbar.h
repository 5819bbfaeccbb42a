#pragma once
// The toolbar every configuration window carries (object name "myToolBar"): buttons with a key,
// a caption under the image and a tooltip. A button is a QAction whose object name is its key,
// so tests and callers find it by key. Triggering a button calls the window's handler with the
// key in lower case (the windows compare their keys in lower case).
// Images: the desktop theme's icon for the key where there is one, else a standard image of the
// style; the icon manager of the main window takes this over later (ButtonIcon is the one place).
#include <QIcon>
#include <QString>
#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace qor {

// The image of a button or toolbar key ("check", "save", "help", "close", "connect", ...).
QIcon ButtonIcon(const QString& key, const QWidget* widget);

class DialogToolbar {
 public:
  using Handler = std::function<void(const QString& lowerCaseKey)>;

  DialogToolbar(QWidget* window, Handler handler);

  QToolBar* widget() const { return toolbar_; }
  QAction* add(const QString& key, const QString& caption, const QString& tooltip = QString());
  // Inserts a button before the button at position (0-based), followed by a separator.
  QAction* insert(int position, const QString& key, const QString& caption, const QString& tooltip = QString());
  QAction* button(const QString& key) const;

  // The four buttons of every configuration window: Apply ("check"), Save ("save"), Help, Close.
  void addConfigurationButtons(bool withSave = true);

 private:
  QToolBar* toolbar_;
  Handler handler_;
};

// The tooltips the configuration windows share.
namespace ToolbarTips {
inline constexpr const char* kApply = "Applies settings (but does not save into configuration XML)";
inline constexpr const char* kSave = "Applies Settings and Saves them into Configuration XML";
inline constexpr const char* kHelp = "Displays Help Article";
inline constexpr const char* kClose = "Closes this form";
}  // namespace ToolbarTips

}  // namespace qor
