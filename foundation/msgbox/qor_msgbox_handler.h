#pragma once
// QormsgBoxHandler: every message box of both programs goes through QorMsgBox. Interactive, it
// asks the presenter (a QMessageBox in the windowed programs) and returns the user's answer; in
// silent operation (service mode) it writes the box to the log at level 0 and answers with the
// box's default button, or with a preset Answer for that one box. Errors give the answer 0.
#include <QString>
#include <optional>

namespace qor {

class QorLoggerTXT;

namespace MsgBox {
// Button sets (the low three bits of the buttons argument) and default-button bits.
constexpr int kOkOnly = 0, kOkCancel = 1, kAbortRetryIgnore = 2, kYesNoCancel = 3, kYesNo = 4, kRetryCancel = 5;
constexpr int kDefaultButton2 = 256, kDefaultButton3 = 512;
constexpr int kCritical = 16, kQuestion = 32, kExclamation = 48, kInformation = 64;
// Answers.
constexpr int kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7;
}  // namespace MsgBox

// Shows a real box; implemented by the windowed programs.
class MessageBoxPresenter {
 public:
  virtual ~MessageBoxPresenter() = default;
  virtual int show(const QString& prompt, int buttons, const std::optional<QString>& title,
                   const std::optional<QString>& helpFile, const std::optional<int>& helpContext) = 0;
};

class QormsgBoxHandler {
 public:
  void setSilentOperation(bool value) { silent_ = value; }
  bool silentOperation() const { return silent_; }
  void setLogHandler(QorLoggerTXT* logger) { logger_ = logger; }
  void setAnswer(int answer) { presetAnswer_ = answer; }
  void setPresenter(MessageBoxPresenter* presenter) { presenter_ = presenter; }

  int QorMsgBox(const QString& prompt, int buttons = MsgBox::kOkOnly,
                const std::optional<QString>& title = std::nullopt,
                const std::optional<QString>& helpFile = std::nullopt,
                const std::optional<int>& helpContext = std::nullopt);

  // The answer silent operation gives for a button value (set and default-button bits).
  static int defaultAnswer(int buttons);
  static QString answerName(int answer);  // "OK", "CANCEL", ... ; empty for an unknown code

 private:
  bool silent_ = false;
  QorLoggerTXT* logger_ = nullptr;
  std::optional<int> presetAnswer_;
  MessageBoxPresenter* presenter_ = nullptr;
};

}  // namespace qor
