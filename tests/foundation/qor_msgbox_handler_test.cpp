/*
 * Tests the message box handler in silent mode, where it answers with the default button and logs
 * the whole box, and in interactive mode, where it hands the box to a presenter. SilentBox gives
 * each test a fresh handler that logs into the fixture's own logger with silent operation on, and
 * tests read the result back from the logged messages. A parametrized test runs every button set
 * against every combination of the two default-button bits. The presenter tests check what is
 * forwarded, that nothing is logged, that a throwing presenter yields 0, and that with no
 * presenter the handler falls back to the silent path.
 */
#include "foundation/msgbox/qor_msgbox_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/foundation/log_test_support.h"

namespace qor {
namespace {

using namespace MsgBox;

// The handler logs into this fixture's logger, so messages() holds only the lines from boxes shown
// through this one handler.
struct SilentBox : test::LoggerFixture {
  QormsgBoxHandler handler;
  SilentBox() {
    handler.setLogHandler(&logger);
    handler.setSilentOperation(true);
  }
  // Returns the first logged answer line, or an empty string when none was logged, so a missing
  // answer fails any comparison with an expected line.
  QString answerLine() const {
    for (const QString& m : messages())
      if (m.startsWith(QStringLiteral("ANSWER= "))) return m;
    return QString();
  }
};

// Setting both bits is expected to answer like the second-button bit alone, and a set with fewer
// than three buttons answers its first button for the third-button bit: kOkCancel with 512 gives
// kOk.
struct DefaultCase {
  int set;
  int first, second, third, both;  // answers for no default bit, 256, 512, 256+512
};

class SilentDefaultTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(SilentDefaultTest, AnswersTheDefaultButtonOfEveryColumn) {
  const DefaultCase c = GetParam();
  const int bits[] = {0, kDefaultButton2, kDefaultButton3, kDefaultButton2 | kDefaultButton3};
  const int expected[] = {c.first, c.second, c.third, c.both};
  // Each combination gets a new SilentBox, so answerLine finds this box's answer and not one from
  // an earlier iteration.
  for (int i = 0; i < 4; ++i) {
    SilentBox box;
    const int buttons = c.set | bits[i] | kQuestion;  // icon bits do not matter
    EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("Go on?"), buttons), expected[i]) << buttons;
    EXPECT_EQ(box.answerLine(), QStringLiteral("ANSWER= ") + QormsgBoxHandler::answerName(expected[i])) << buttons;
  }
}

// Each row is a button set, then its answers for no default bit, 256, 512 and both; kYesNoCancel
// is the only set whose 512 column picks a third button (kCancel).
INSTANTIATE_TEST_SUITE_P(ButtonSets, SilentDefaultTest,
                         ::testing::Values(DefaultCase{kOkOnly, kOk, kOk, kOk, kOk},
                                           DefaultCase{kOkCancel, kOk, kCancel, kOk, kCancel},
                                           DefaultCase{kAbortRetryIgnore, kAbort, kRetry, kIgnore, kRetry},
                                           DefaultCase{kYesNoCancel, kYes, kNo, kCancel, kNo},
                                           DefaultCase{kYesNo, kYes, kNo, kYes, kNo},
                                           DefaultCase{kRetryCancel, kRetry, kCancel, kRetry, kCancel}));

// BUTTONS is logged as the decimal value passed in: 260 is kDefaultButton2 (256) plus kYesNo (4).
// The banner is 31 '=' on each side of the title, and the closing rule is 77 '='.
TEST(SilentMsgBoxTest, LogsTheWholeBox) {
  SilentBox box;
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("Delete it?"), kYesNo | kDefaultButton2, QStringLiteral("Import"),
                                  QStringLiteral("help.chm"), 1040),
            kNo);
  const QString eq31(31, QLatin1Char('='));
  EXPECT_EQ(box.messages(), (QStringList{eq31 + QStringLiteral(" SILENT QORMSGBOX ") + eq31,
                                         QStringLiteral("PROMPT= Delete it?"), QStringLiteral("BUTTONS= 260"),
                                         QStringLiteral("TITLE= Import"), QStringLiteral("HELPFILE= help.chm"),
                                         QStringLiteral("CONTEXT= 1040"), QStringLiteral("ANSWER= NO"),
                                         QString(77, QLatin1Char('='))}));
}

// With no title, help file or context, their lines are left out entirely, which leaves five lines:
// banner, PROMPT, BUTTONS, ANSWER and closing rule.
TEST(SilentMsgBoxTest, NoTitleLineWithoutTitle) {
  SilentBox box;
  box.handler.QorMsgBox(QStringLiteral("Hello"), kOkOnly);
  EXPECT_EQ(box.messages().size(), 5);
  for (const QString& m : box.messages()) {
    EXPECT_FALSE(m.startsWith(QStringLiteral("TITLE= ")));
    EXPECT_FALSE(m.startsWith(QStringLiteral("HELPFILE= ")));
    EXPECT_FALSE(m.startsWith(QStringLiteral("CONTEXT= ")));
  }
}

// A preset answer is used once: the second box ignores it and falls back to its default, kOk.
TEST(SilentMsgBoxTest, PresetAnswerAppliesToOneBoxOnly) {
  SilentBox box;
  box.handler.setAnswer(kCancel);
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("first"), kOkCancel), kCancel);
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("second"), kOkCancel), kOk);

  // An invalid preset is dropped, so both of the next boxes answer their default button, including
  // the one with kDefaultButton2.
  box.handler.setAnswer(9);  // not an answer code: the default answers, and the preset is gone
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("third"), kYesNo), kYes);
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("fourth"), kYesNo | kDefaultButton2), kNo);
}

// A silent handler that has no logger returns 0 instead of the default button's answer.
TEST(SilentMsgBoxTest, WithoutLoggerAnswersZero) {
  QormsgBoxHandler handler;
  handler.setSilentOperation(true);
  EXPECT_EQ(handler.QorMsgBox(QStringLiteral("x"), kYesNo), 0);
}

// Records what it is handed and always answers kRetry, which is not the default of the sets it is
// used with. When fail is set it throws instead.
class FakePresenter : public MessageBoxPresenter {
 public:
  int show(const QString& prompt, int buttons, const std::optional<QString>& title,
           const std::optional<QString>& helpFile, const std::optional<int>& helpContext) override {
    if (fail) throw std::runtime_error("window gone");
    shown = prompt;
    shownButtons = buttons;
    shownTitle = title;
    return kRetry;
  }
  bool fail = false;
  QString shown;
  int shownButtons = -1;
  std::optional<QString> shownTitle;
};

TEST(InteractiveMsgBoxTest, AsksThePresenterAndLogsNothing) {
  SilentBox box;
  box.handler.setSilentOperation(false);
  FakePresenter presenter;
  box.handler.setPresenter(&presenter);
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("Try again?"), kRetryCancel | kExclamation, QStringLiteral("T")),
            kRetry);
  EXPECT_EQ(presenter.shown, QStringLiteral("Try again?"));
  EXPECT_EQ(presenter.shownButtons, kRetryCancel | kExclamation);
  EXPECT_EQ(presenter.shownTitle, QStringLiteral("T"));
  // In interactive mode the presenter alone answers, and no log file is written.
  EXPECT_TRUE(box.logFiles().isEmpty());

  // The handler catches the presenter's exception and answers 0 instead of letting the exception
  // propagate.
  presenter.fail = true;
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("again"), kRetryCancel), 0) << "errors answer 0";
}

// With silent operation off but no presenter set, the handler answers and logs as a silent box
// does: kDefaultButton3 on kYesNoCancel gives kCancel.
TEST(InteractiveMsgBoxTest, WithoutPresenterBehavesSilently) {
  SilentBox box;
  box.handler.setSilentOperation(false);
  EXPECT_EQ(box.handler.QorMsgBox(QStringLiteral("No window"), kYesNoCancel | kDefaultButton3), kCancel);
  EXPECT_EQ(box.answerLine(), QStringLiteral("ANSWER= CANCEL"));
}

}  // namespace
}  // namespace qor
