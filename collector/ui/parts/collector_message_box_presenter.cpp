/*
 * Turns a numeric message-box request into a modal QMessageBox. ButtonsOf maps the low three bits
 * to a row of standard buttons, each paired with the handler's answer code, and IconOf maps the
 * icon bits. show adds the buttons in that order, picks the default and escape buttons, runs the
 * box and maps the clicked button back to its answer.
 */
#include "collector/ui/parts/collector_message_box_presenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace qor {
namespace {

struct ButtonChoice {
  QMessageBox::StandardButton button;
  int answer;
};

std::vector<ButtonChoice> ButtonsOf(int set) {
  using B = QMessageBox;
  switch (set) {
    case MsgBox::kOkCancel: return {{B::Ok, MsgBox::kOk}, {B::Cancel, MsgBox::kCancel}};
    case MsgBox::kAbortRetryIgnore:
      return {{B::Abort, MsgBox::kAbort}, {B::Retry, MsgBox::kRetry}, {B::Ignore, MsgBox::kIgnore}};
    case MsgBox::kYesNoCancel: return {{B::Yes, MsgBox::kYes}, {B::No, MsgBox::kNo}, {B::Cancel, MsgBox::kCancel}};
    case MsgBox::kYesNo: return {{B::Yes, MsgBox::kYes}, {B::No, MsgBox::kNo}};
    case MsgBox::kRetryCancel: return {{B::Retry, MsgBox::kRetry}, {B::Cancel, MsgBox::kCancel}};
    // Any other set, OK-only included, gives a single OK button.
    default: return {{B::Ok, MsgBox::kOk}};
  }
}

QMessageBox::Icon IconOf(int buttons) {
  // 0x70 keeps only the icon bits, so the button and default-button bits never change the icon.
  switch (buttons & 0x70) {
    case MsgBox::kCritical: return QMessageBox::Critical;
    case MsgBox::kQuestion: return QMessageBox::Question;
    case MsgBox::kExclamation: return QMessageBox::Warning;
    case MsgBox::kInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int CollectorMessageBoxPresenter::show(const QString& prompt, int buttons, const std::optional<QString>& title,
                                       const std::optional<QString>&, const std::optional<int>&) {
  // An open modal dialog is preferred as the parent so the box stacks above it; otherwise the
  // active window, or no parent at all.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  QMessageBox box(IconOf(buttons), title && !title->isEmpty() ? *title : defaultTitle_, prompt, QMessageBox::NoButton,
                  owner);
  const std::vector<ButtonChoice> choices = ButtonsOf(buttons & 0x7);
  std::vector<QPushButton*> shown;
  for (const ButtonChoice& c : choices) shown.push_back(box.addButton(c.button));
  // Button 3 wins when both default bits are set; with Yes/No and button 3 asked the index is 2,
  // past the two buttons, so no default is set here.
  const size_t defaultIndex = (buttons & MsgBox::kDefaultButton3) ? 2 : (buttons & MsgBox::kDefaultButton2) ? 1 : 0;
  if (defaultIndex < shown.size()) box.setDefaultButton(shown[defaultIndex]);
  int escapeAnswer = choices.back().answer;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].answer == MsgBox::kCancel) {
      box.setEscapeButton(shown[i]);
      escapeAnswer = MsgBox::kCancel;
    }
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (size_t i = 0; i < shown.size(); ++i)
    if (clicked == shown[i]) return choices[i].answer;
  // Reached when the box closes without a button click, giving Cancel if present, else the last
  // button's answer.
  return escapeAnswer;
}

}  // namespace qor
