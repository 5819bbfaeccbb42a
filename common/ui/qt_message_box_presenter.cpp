/*
 * Turns a classic message-box button value into a QMessageBox and maps the pressed button back to
 * the handler's answer code. ButtonsOfSet lists the buttons and their answers for the low three
 * bits, and IconOf reads the icon bits. show builds the box, shows it again while Help is pressed,
 * and resolves the click.
 */
#include "common/ui/qt_message_box_presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace qor {
namespace {

constexpr int kHelpButtonBit = 16384;

struct ButtonOfAnswer {
  int answer;
  QMessageBox::StandardButton button;
};

std::vector<ButtonOfAnswer> ButtonsOfSet(int set) {
  using namespace MsgBox;
  switch (set) {
    case kOkCancel: return {{kOk, QMessageBox::Ok}, {kCancel, QMessageBox::Cancel}};
    case kAbortRetryIgnore:
      return {{kAbort, QMessageBox::Abort}, {kRetry, QMessageBox::Retry}, {kIgnore, QMessageBox::Ignore}};
    case kYesNoCancel: return {{kYes, QMessageBox::Yes}, {kNo, QMessageBox::No}, {kCancel, QMessageBox::Cancel}};
    case kYesNo: return {{kYes, QMessageBox::Yes}, {kNo, QMessageBox::No}};
    case kRetryCancel: return {{kRetry, QMessageBox::Retry}, {kCancel, QMessageBox::Cancel}};
    // Any other set value, e.g. 6 or 7, gives a single OK button.
    default: return {{kOk, QMessageBox::Ok}};
  }
}

QMessageBox::Icon IconOf(int buttons) {
  // 0x70 keeps only the icon bits, so default-button and help bits in the same value do not
  // disturb the match.
  switch (buttons & 0x70) {
    case MsgBox::kCritical: return QMessageBox::Critical;
    case MsgBox::kQuestion: return QMessageBox::Question;
    case MsgBox::kExclamation: return QMessageBox::Warning;
    case MsgBox::kInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

QtMessageBoxPresenter::QtMessageBoxPresenter(QString defaultTitle, std::function<void(const QString&)> showHelp)
    : defaultTitle_(std::move(defaultTitle)), showHelp_(std::move(showHelp)) {}

int QtMessageBoxPresenter::show(const QString& prompt, int buttons, const std::optional<QString>& title,
                                const std::optional<QString>& /*helpFile*/, const std::optional<int>& helpContext) {
  const std::vector<ButtonOfAnswer> set = ButtonsOfSet(buttons & 7);
  // When both default bits are set, the second button wins.
  const size_t defaultIndex = (buttons & MsgBox::kDefaultButton2) ? 1 : (buttons & MsgBox::kDefaultButton3) ? 2 : 0;
  // Help appears only when the bit, a help context and a help callback are all present.
  const bool withHelp = (buttons & kHelpButtonBit) != 0 && helpContext.has_value() && showHelp_;

  QMessageBox box(QApplication::activeWindow());
  box.setObjectName(QStringLiteral("QorMsgBox"));
  box.setWindowTitle(title && !title->isEmpty() ? *title : defaultTitle_);
  box.setText(prompt);
  box.setIcon(IconOf(buttons));
  box.setTextFormat(Qt::PlainText);
  for (const ButtonOfAnswer& b : set) box.addButton(b.button);
  // An index beyond the set falls back to the first button: with OK/Cancel and the third-button
  // default, index 2 is out of range, so OK becomes the default.
  box.setDefaultButton(set[defaultIndex < set.size() ? defaultIndex : 0].button);
  QPushButton* help = withHelp ? box.addButton(QMessageBox::Help) : nullptr;
  // The frame's close answers Cancel when there is one, else the last button (OK of an OK box).
  QMessageBox::StandardButton escape = set.back().button;
  for (const ButtonOfAnswer& b : set) {
    if (b.answer == MsgBox::kCancel) escape = b.button;
  }
  box.setEscapeButton(escape);

  for (;;) {
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (help != nullptr && clicked == help) {
      // The context number is passed as decimal text, e.g. 1200 becomes "1200".
      showHelp_(QString::number(*helpContext));
      continue;  // the help opens beside the box, which is asked again
    }
    for (const ButtonOfAnswer& b : set) {
      if (clicked == box.button(b.button)) return b.answer;
    }
    // Reached when no set button was clicked, e.g. when the box was closed through its frame; the
    // escape button's answer is returned.
    for (const ButtonOfAnswer& b : set) {
      if (b.button == escape) return b.answer;
    }
    return set.front().answer;
  }
}

}  // namespace qor
