/*
 * QorMsgBox passes the box to a presenter when one is set and the handler is not silent. Otherwise
 * it writes the box's arguments to the logger at level 0, between framing lines, and answers
 * itself. That answer is a one-shot preset when it is a valid answer code, else defaultAnswer,
 * which maps the low three bits to a button list and the default-button bits to an index into it.
 * answerName renders the answer for the log.
 */
#include "foundation/msgbox/qor_msgbox_handler.h"

#include <exception>
#include <vector>

#include "foundation/log/qor_logger_txt.h"

namespace qor {
namespace {

// The buttons of each button set, first to last.
std::vector<int> buttonsOfSet(int set) {
  using namespace MsgBox;
  // kOkOnly and the unused set codes 6 and 7 all fall to the default, a lone OK.
  switch (set) {
    case kOkCancel: return {kOk, kCancel};
    case kAbortRetryIgnore: return {kAbort, kRetry, kIgnore};
    case kYesNoCancel: return {kYes, kNo, kCancel};
    case kYesNo: return {kYes, kNo};
    case kRetryCancel: return {kRetry, kCancel};
    default: return {kOk};
  }
}

const QString kBanner = QString(31, QLatin1Char('=')) + QStringLiteral(" SILENT QORMSGBOX ") +
                        QString(31, QLatin1Char('='));

}  // namespace

int QormsgBoxHandler::defaultAnswer(int buttons) {
  const std::vector<int> set = buttonsOfSet(buttons & 7);
  // With both default bits set the second button wins.
  const size_t index = (buttons & MsgBox::kDefaultButton2) ? 1 : (buttons & MsgBox::kDefaultButton3) ? 2 : 0;
  return index < set.size() ? set[index] : set.front();
}

QString QormsgBoxHandler::answerName(int answer) {
  switch (answer) {
    case MsgBox::kOk: return QStringLiteral("OK");
    case MsgBox::kCancel: return QStringLiteral("CANCEL");
    case MsgBox::kAbort: return QStringLiteral("ABORT");
    case MsgBox::kRetry: return QStringLiteral("RETRY");
    case MsgBox::kIgnore: return QStringLiteral("IGNORE");
    case MsgBox::kYes: return QStringLiteral("YES");
    case MsgBox::kNo: return QStringLiteral("NO");
    default: return QString();
  }
}

int QormsgBoxHandler::QorMsgBox(const QString& prompt, int buttons, const std::optional<QString>& title,
                                const std::optional<QString>& helpFile, const std::optional<int>& helpContext) {
  try {
    // The presenter's answer is returned unchanged, and a preset answer is neither used nor
    // cleared on this path.
    if (!silent_ && presenter_) return presenter_->show(prompt, buttons, title, helpFile, helpContext);
    // Silent operation, or a program without a window: nobody can answer, so log and answer for them.
    if (!logger_) return 0;
    logger_->WriteLog(kBanner, 0);
    logger_->WriteLog(QStringLiteral("PROMPT= ") + prompt, 0);
    logger_->WriteLog(QStringLiteral("BUTTONS= %1").arg(buttons), 0);
    if (title) logger_->WriteLog(QStringLiteral("TITLE= ") + *title, 0);
    if (helpFile) logger_->WriteLog(QStringLiteral("HELPFILE= ") + *helpFile, 0);
    if (helpContext) logger_->WriteLog(QStringLiteral("CONTEXT= %1").arg(*helpContext), 0);
    // Only codes 1 to 7 are accepted; an out-of-range preset falls back to the default answer but
    // is still cleared below.
    const bool presetValid = presetAnswer_ && *presetAnswer_ >= MsgBox::kOk && *presetAnswer_ <= MsgBox::kNo;
    const int answer = presetValid ? *presetAnswer_ : defaultAnswer(buttons);
    logger_->WriteLog(QStringLiteral("ANSWER= ") + answerName(answer), 0);
    logger_->WriteLog(QString(77, QLatin1Char('=')), 0);
    presetAnswer_.reset();  // a preset answers one box only
    return answer;
  } catch (const std::exception&) {
    return 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace qor
