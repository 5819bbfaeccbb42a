#pragma once
// CollectorMessageBoxPresenter: shows the message box handler's boxes as QMessageBox windows over
// the program's active window. The button value is read as the handler defines it: the low three
// bits choose the buttons (OK; OK/Cancel; Abort/Retry/Ignore; Yes/No/Cancel; Yes/No;
// Retry/Cancel), 16/32/48/64 the critical/question/exclamation/information icon, 256/512 make the
// second/third button the default. A box without a title carries the program's title. Closing a
// box through its frame answers Cancel where the box has Cancel, else its last button.
#include <QString>

#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {

class CollectorMessageBoxPresenter : public MessageBoxPresenter {
 public:
  explicit CollectorMessageBoxPresenter(QString defaultTitle) : defaultTitle_(std::move(defaultTitle)) {}

  int show(const QString& prompt, int buttons, const std::optional<QString>& title,
           const std::optional<QString>& helpFile, const std::optional<int>& helpContext) override;

 private:
  QString defaultTitle_;
};

}  // namespace qor
