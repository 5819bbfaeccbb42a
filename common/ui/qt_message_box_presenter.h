#pragma once
// QtMessageBoxPresenter: shows the message box handler's boxes as QMessageBox windows, owned by
// the program's active window. The handler's button value is read as the classic one: the low
// three bits choose the buttons (OK; OK/Cancel; Abort/Retry/Ignore; Yes/No/Cancel; Yes/No;
// Retry/Cancel), 16/32/48/64 the critical/question/exclamation/information icon, 256/512 make the
// second/third button the default and 16384 adds a Help button, which opens the box's help
// context as a help topic and shows the box again. A box without a title carries the program's
// application title. Closing a box through its frame answers Cancel where the box has Cancel,
// else its only or last button, as the user would expect.
#include <QString>
#include <functional>

#include "foundation/msgbox/qor_msgbox_handler.h"

class QWidget;

namespace qor {

class QtMessageBoxPresenter : public MessageBoxPresenter {
 public:
  // showHelp: opens a help topic (the help context as text).
  QtMessageBoxPresenter(QString defaultTitle, std::function<void(const QString& topic)> showHelp);

  int show(const QString& prompt, int buttons, const std::optional<QString>& title,
           const std::optional<QString>& helpFile, const std::optional<int>& helpContext) override;

 private:
  QString defaultTitle_;
  std::function<void(const QString&)> showHelp_;
};

}  // namespace qor
