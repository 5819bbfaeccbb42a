// The options dialog: what it shows of stored values, how each field is stored, the poll wait's own
// messages, and protection switching with the two password dialogs.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "common/importer_config_keys.h"
#include "importer/dialogs/common_config_advanced_model.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

using namespace ImporterKeys;

// Builds models with scripted password dialogs. The lambdas capture this, so they read the
// scripted answers when a dialog is called, not when the model is made. Each call is logged
// together with the stored password it was given.
class AdvancedModel : public DialogsFixture {
 protected:
  // The password dialogs as the user answers them: scripted results, and what they were asked with.
  std::optional<QString> newPassword;
  // The ask dialog's scripted answer: whether the typed password matched.
  bool passwordRight = false;
  // Each dialog call is recorded as its kind plus the stored password passed in, in call order.
  QStringList asked;

  // Returns the model by value, so each case can make a fresh one after changing the stored keys.
  CommonConfigAdvancedModel Model() {
    CommonConfigAdvancedModel::PasswordDialogs dialogs;
    dialogs.changePassword = [this](const QString& stored) {
      asked << QStringLiteral("change:") + stored;
      return newPassword;
    };
    dialogs.askPassword = [this](const QString& stored) {
      asked << QStringLiteral("ask:") + stored;
      return passwordRight;
    };
    return CommonConfigAdvancedModel(program, dialogs);
  }
};

// Refresh shows numeric keys rounded and clamped, or a fixed fallback when the key holds no
// number. Log size is capped at 99999 with fallback 4096. Log seconds fall back to 30, and " 7.5 "
// rounds to 8. Status seconds fall back to 5, recovery attempts to 99, recovery seconds to 5 and
// the poll wait to 500. Retention and service name are shown untouched.
TEST_F(AdvancedModel, RefreshShowsStoredNumbersOrTheFallbacks) {
  struct Case {
    const char* key;
    QString stored;
    QString CommonConfigAdvancedModel::*field;
    QString shown;
  };
  const QList<Case> cases = {
      {kRefreshLogSize, QStringLiteral("2048"), &CommonConfigAdvancedModel::o_display_bytes, QStringLiteral("2048")},
      {kRefreshLogSize, QStringLiteral("250000"), &CommonConfigAdvancedModel::o_display_bytes, QStringLiteral("99999")},
      {kRefreshLogSize, QStringLiteral("lots"), &CommonConfigAdvancedModel::o_display_bytes, QStringLiteral("4096")},
      {kRefreshLogSeconds, QStringLiteral("x"), &CommonConfigAdvancedModel::o_display_log, QStringLiteral("30")},
      {kRefreshLogSeconds, QStringLiteral(" 7.5 "), &CommonConfigAdvancedModel::o_display_log, QStringLiteral("8")},
      {kRefreshStatusSeconds, QString(), &CommonConfigAdvancedModel::o_display_status, QStringLiteral("5")},
      {kSourceRecoveryAttempts, QStringLiteral("?"), &CommonConfigAdvancedModel::o_source_reconnect_total,
       QStringLiteral("99")},
      {kSourceRecoverySeconds, QStringLiteral("?"), &CommonConfigAdvancedModel::o_source_reconnect_second,
       QStringLiteral("5")},
      {kTargetRecoveryAttempts, QStringLiteral("?"), &CommonConfigAdvancedModel::o_zintra_reconnect_total,
       QStringLiteral("99")},
      {kTargetRecoverySeconds, QStringLiteral("12"), &CommonConfigAdvancedModel::o_zintra_reconnect_second,
       QStringLiteral("12")},
      {kPerformancePollWait, QStringLiteral("none"), &CommonConfigAdvancedModel::txtPollWait, QStringLiteral("500")},
      // Shown as stored, whatever they hold.
      {kKeepLogsFor, QStringLiteral("abc"), &CommonConfigAdvancedModel::o_log_keepdays, QStringLiteral("abc")},
      {kInstanceServiceName, QStringLiteral(" m30871 "), &CommonConfigAdvancedModel::o_ntservice_name,
       QStringLiteral(" m30871 ")},
  };
  for (const Case& c : cases) {
    set(c.key, c.stored);
    // A new model for each case, so each refresh reads only the value just stored.
    CommonConfigAdvancedModel model = Model();
    ASSERT_TRUE(model.RefreshFromConfiguration());
    EXPECT_EQ(model.*c.field, c.shown) << c.key << " stored as '" << c.stored.toStdString() << "'";
  }
  // Fallbacks are silent: no refresh shows a box.
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

// Protection flags are on only for YES, in any case and with surrounding spaces ignored.
// Performance flags are on only for TRUE under the same terms. Neither family accepts the other's
// word.
TEST_F(AdvancedModel, RefreshTicksAndEnablesByTheFlagTexts) {
  struct Case {
    QString stored;
    bool on;
  };
  for (const Case& c : QList<Case>{{QStringLiteral("YES"), true},
                                   {QStringLiteral(" yes "), true},
                                   {QStringLiteral("NO"), false},
                                   {QStringLiteral("TRUE"), false}}) {
    set(kEncryptProtectConfig, c.stored);
    set(kPasswordProtectInteractiveImport, c.stored);
    set(kPasswordProtectConfig, c.stored);
    CommonConfigAdvancedModel model = Model();
    ASSERT_TRUE(model.RefreshFromConfiguration());
    EXPECT_EQ(model.o_protect_encrypt, c.on) << c.stored.toStdString();
    EXPECT_EQ(model.o_require_interactive, c.on) << c.stored.toStdString();
    EXPECT_EQ(model.o_protect_change, c.on) << c.stored.toStdString();
  }
  for (const Case& c : QList<Case>{{QStringLiteral("TRUE"), true},
                                   {QStringLiteral(" true"), true},
                                   {QStringLiteral("FALSE"), false},
                                   {QStringLiteral("YES"), false}}) {
    set(kPerformanceThrottle, c.stored);
    set(kPerformanceMsgBefore, c.stored);
    set(kPerformanceMsgAfter, c.stored);
    CommonConfigAdvancedModel model = Model();
    ASSERT_TRUE(model.RefreshFromConfiguration());
    EXPECT_EQ(model.optThrottleEnabled, c.on) << c.stored.toStdString();
    // The poll wait field is editable exactly when throttling is on.
    EXPECT_EQ(model.pollWaitEditable(), c.on);
    EXPECT_EQ(model.optMsgBeforeEnabled, c.on) << c.stored.toStdString();
    EXPECT_EQ(model.optMsgAfterEnabled, c.on) << c.stored.toStdString();
  }
}

// Each case stores 17, types one field and applies. Retention is clamped to 7..1000, even from a
// number beyond 16 bits. Status seconds are clamped to 0..99 and log size to 1024..99999. Log
// seconds round a half to the even neighbour, so "2.5" gives 2 and "3.5" gives 4. Recovery
// attempts are clamped to 0..999 and recovery seconds to 1..59. Non-numbers, empty text and a
// trailing unit all keep 17 and raise one box.
TEST_F(AdvancedModel, NumbersAreLimitedToTheirRangesOrKeepThePreviousValue) {
  struct Case {
    QString CommonConfigAdvancedModel::*field;
    const char* key;
    QString typed;
    QString stored;  // empty: the previous value is kept
  };
  const QList<Case> cases = {
      {&CommonConfigAdvancedModel::o_log_keepdays, kKeepLogsFor, QStringLiteral("3"), QStringLiteral("7")},
      {&CommonConfigAdvancedModel::o_log_keepdays, kKeepLogsFor, QStringLiteral("5000"), QStringLiteral("1000")},
      {&CommonConfigAdvancedModel::o_log_keepdays, kKeepLogsFor, QStringLiteral("45"), QStringLiteral("45")},
      // Beyond a 16-bit number: limited rather than failing the apply half-way.
      {&CommonConfigAdvancedModel::o_log_keepdays, kKeepLogsFor, QStringLiteral("40000"), QStringLiteral("1000")},
      {&CommonConfigAdvancedModel::o_log_keepdays, kKeepLogsFor, QStringLiteral("abc"), QString()},
      {&CommonConfigAdvancedModel::o_display_status, kRefreshStatusSeconds, QStringLiteral("-1"), QStringLiteral("0")},
      {&CommonConfigAdvancedModel::o_display_status, kRefreshStatusSeconds, QStringLiteral("100"), QStringLiteral("99")},
      {&CommonConfigAdvancedModel::o_display_log, kRefreshLogSeconds, QStringLiteral("2.5"), QStringLiteral("2")},
      {&CommonConfigAdvancedModel::o_display_log, kRefreshLogSeconds, QStringLiteral("3.5"), QStringLiteral("4")},
      {&CommonConfigAdvancedModel::o_display_bytes, kRefreshLogSize, QStringLiteral("500"), QStringLiteral("1024")},
      {&CommonConfigAdvancedModel::o_display_bytes, kRefreshLogSize, QStringLiteral("250000"), QStringLiteral("99999")},
      {&CommonConfigAdvancedModel::o_display_bytes, kRefreshLogSize, QString(), QString()},
      {&CommonConfigAdvancedModel::o_source_reconnect_total, kSourceRecoveryAttempts, QStringLiteral("-5"),
       QStringLiteral("0")},
      {&CommonConfigAdvancedModel::o_source_reconnect_total, kSourceRecoveryAttempts, QStringLiteral("1000"),
       QStringLiteral("999")},
      {&CommonConfigAdvancedModel::o_source_reconnect_second, kSourceRecoverySeconds, QStringLiteral("0"),
       QStringLiteral("1")},
      {&CommonConfigAdvancedModel::o_source_reconnect_second, kSourceRecoverySeconds, QStringLiteral("120"),
       QStringLiteral("59")},
      {&CommonConfigAdvancedModel::o_zintra_reconnect_total, kTargetRecoveryAttempts, QStringLiteral(" 12 "),
       QStringLiteral("12")},
      {&CommonConfigAdvancedModel::o_zintra_reconnect_second, kTargetRecoverySeconds, QStringLiteral("1e9"),
       QStringLiteral("59")},
      {&CommonConfigAdvancedModel::o_zintra_reconnect_second, kTargetRecoverySeconds, QStringLiteral("5 s"), QString()},
  };
  for (const Case& c : cases) {
    set(c.key, QStringLiteral("17"));
    presenter.boxes.clear();
    CommonConfigAdvancedModel model = Model();
    ASSERT_TRUE(model.RefreshFromConfiguration());
    model.*c.field = c.typed;
    ASSERT_TRUE(model.ApplySettings()) << c.key;
    const QString expected = c.stored.isEmpty() ? QStringLiteral("17") : c.stored;
    EXPECT_EQ(item(c.key), expected) << c.key << " typed '" << c.typed.toStdString() << "'";
    EXPECT_EQ(model.*c.field, expected) << "the field shows what is stored";
    if (c.stored.isEmpty()) {
      // Expects exactly one box: the validation failure naming this key.
      EXPECT_EQ(presenter.boxes, QList<ShownBox>{ValidationFailed(c.key)});
    } else {
      EXPECT_TRUE(presenter.boxes.isEmpty()) << presenter.prompts().join(QLatin1Char('|')).toStdString();
    }
  }
}

// A bad field costs only its own key. Retention keeps its refreshed value 30 and raises one box,
// while every other field is stored, the trimmed service name included. Protection flags are
// written as YES/NO and performance flags as TRUE/FALSE.
TEST_F(AdvancedModel, AFieldThatIsNoNumberDoesNotStopTheOthers) {
  CommonConfigAdvancedModel model = Model();
  ASSERT_TRUE(model.RefreshFromConfiguration());
  model.o_log_keepdays = QStringLiteral("many");
  model.o_ntservice_name = QStringLiteral("  m30871  ");
  model.o_display_bytes = QStringLiteral("8192");
  model.o_log_level = QStringLiteral("4");
  model.o_protect_encrypt = true;
  model.o_require_interactive = true;
  model.optThrottleEnabled = true;
  model.optMsgBeforeEnabled = false;
  model.optMsgAfterEnabled = true;
  // Check applies the fields, and it is expected to succeed despite the invalid retention.
  EXPECT_TRUE(model.Check());
  EXPECT_EQ(item(kKeepLogsFor), QStringLiteral("30"));
  EXPECT_EQ(item(kInstanceServiceName), QStringLiteral("m30871"));
  EXPECT_EQ(item(kRefreshLogSize), QStringLiteral("8192"));
  EXPECT_EQ(item(kLogVerbosity), QStringLiteral("4"));
  EXPECT_EQ(item(kEncryptProtectConfig), QStringLiteral("YES"));
  EXPECT_EQ(item(kPasswordProtectInteractiveImport), QStringLiteral("YES"));
  EXPECT_EQ(item(kPerformanceThrottle), QStringLiteral("TRUE"));
  EXPECT_EQ(item(kPerformanceMsgBefore), QStringLiteral("FALSE"));
  EXPECT_EQ(item(kPerformanceMsgAfter), QStringLiteral("TRUE"));
  EXPECT_EQ(presenter.boxes, QList<ShownBox>{ValidationFailed(kKeepLogsFor)});
}

// The poll wait reports every adjustment it makes. A fraction gives a whole-number notice and
// rounds a half to the even neighbour. The range 1..9999 is then enforced with its own notice, so
// 0.4 produces both messages in that order. Text that is no number keeps the previous 700.
TEST_F(AdvancedModel, PollWaitHasItsOwnMessages) {
  const QString name = QStringLiteral("Artificial Wait between Source Polling");
  struct Case {
    QString typed;
    QString stored;
    QStringList messages;
  };
  const QList<Case> cases = {
      {QStringLiteral("250"), QStringLiteral("250"), {}},
      {QStringLiteral("2.5"),
       QStringLiteral("2"),
       {name + QStringLiteral(" field can only accept whole numbers. 2.5 will be rounded to nearest whole number")}},
      {QStringLiteral("3.5"),
       QStringLiteral("4"),
       {name + QStringLiteral(" field can only accept whole numbers. 3.5 will be rounded to nearest whole number")}},
      {QStringLiteral("0"),
       QStringLiteral("1"),
       {QStringLiteral("Invalid value provided for ") + name + QStringLiteral(". Will use minimum value of 1.")}},
      {QStringLiteral("0.4"),
       QStringLiteral("1"),
       {name + QStringLiteral(" field can only accept whole numbers. 0.4 will be rounded to nearest whole number"),
        QStringLiteral("Invalid value provided for ") + name + QStringLiteral(". Will use minimum value of 1.")}},
      {QStringLiteral("10000"),
       QStringLiteral("9999"),
       {QStringLiteral("Invalid value provided for ") + name + QStringLiteral(". Will use maximum value of 9999.")}},
      {QStringLiteral("soon"),
       QStringLiteral("700"),
       {QStringLiteral("Invalid value provided for ") + name + QStringLiteral(". Will use previous value.")}},
  };
  for (const Case& c : cases) {
    set(kPerformancePollWait, QStringLiteral("700"));
    presenter.boxes.clear();
    CommonConfigAdvancedModel model = Model();
    ASSERT_TRUE(model.RefreshFromConfiguration());
    model.txtPollWait = c.typed;
    ASSERT_TRUE(model.ApplySettings());
    EXPECT_EQ(item(kPerformancePollWait), c.stored) << "typed " << c.typed.toStdString();
    EXPECT_EQ(model.txtPollWait, c.stored);
    // prompts() lists the box texts in order, so an empty list means no box was shown.
    EXPECT_EQ(presenter.prompts(), c.messages) << "typed " << c.typed.toStdString();
  }
}

// Turning the tick on calls the change dialog with the stored password, and stores YES plus the
// new password only if the dialog returns one. Turning it off calls the ask dialog, and stores NO
// only if the answer is right. A cancelled switch keeps the key and resets the tick, and an
// unchanged tick asks nothing.
TEST_F(AdvancedModel, ProtectionSwitching) {
  struct Case {
    const char* what;
    QString stored;      // OPTIONS\PASSWORD_PROTECT_CONFIG before
    bool ticked;         // the box as the user leaves it
    std::optional<QString> newPassword;  // the change dialog's answer
    bool passwordRight;  // the ask dialog's answer
    QString storedAfter;
    QString passwordAfter;
    QStringList asked;
    bool boxAfter;
  };
  // The stored password that both dialogs are expected to receive.
  const QString pw = QStringLiteral("50713");
  const QList<Case> cases = {
      {"on, confirmed", QStringLiteral("NO"), true, QStringLiteral("s3cret"), false, QStringLiteral("YES"),
       QStringLiteral("s3cret"), {QStringLiteral("change:50713")}, true},
      {"on, cancelled", QStringLiteral("NO"), true, std::nullopt, false, QStringLiteral("NO"), pw,
       {QStringLiteral("change:50713")}, false},
      {"off, confirmed", QStringLiteral("YES"), false, std::nullopt, true, QStringLiteral("NO"), pw,
       {QStringLiteral("ask:50713")}, false},
      {"off, cancelled", QStringLiteral("YES"), false, std::nullopt, false, QStringLiteral("YES"), pw,
       {QStringLiteral("ask:50713")}, true},
      {"stays on", QStringLiteral("YES"), true, std::nullopt, false, QStringLiteral("YES"), pw, {}, true},
      {"stays off", QStringLiteral("NO"), false, std::nullopt, false, QStringLiteral("NO"), pw, {}, false},
      // Only exactly "YES" is on: "yes" is off, so ticking the box asks for a new password.
      {"lower case is off", QStringLiteral("yes"), true, QStringLiteral("abcde"), false, QStringLiteral("YES"),
       QStringLiteral("abcde"), {QStringLiteral("change:50713")}, true},
  };
  for (const Case& c : cases) {
    set(kPasswordProtectConfig, c.stored);
    set(kPasswordProtectConfigPassword, pw);
    // The dialog log and scripted answers are reset per case, because the fixture lives across the
    // whole loop.
    asked.clear();
    newPassword = c.newPassword;
    passwordRight = c.passwordRight;
    CommonConfigAdvancedModel model = Model();
    ASSERT_TRUE(model.RefreshFromConfiguration());
    model.o_protect_change = c.ticked;
    ASSERT_TRUE(model.ApplySettings()) << c.what;
    EXPECT_EQ(item(kPasswordProtectConfig), c.storedAfter) << c.what;
    EXPECT_EQ(item(kPasswordProtectConfigPassword), c.passwordAfter) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
    // The tick is put back to match whatever ends up stored.
    EXPECT_EQ(model.o_protect_change, c.boxAfter) << c.what;
  }
}

// Save on a protected configuration asks the program's password prompt, passing the stored
// password. A refusal writes no file and shows the failure message. Acceptance saves the file, and
// the new retention reads back.
TEST_F(AdvancedModel, SaveAsksForThePasswordOfAProtectedConfiguration) {
  class Prompt : public ConfigPasswordPrompt {
   public:
    bool Ask(const QString& expected) override {
      expectedSeen = expected;
      return answer;
    }
    bool answer = false;
    QString expectedSeen;
  } prompt;
  // The local prompt must outlive every Save below, since any of them may consult it.
  program.setConfigPasswordPrompt(&prompt);
  set(kPasswordProtectConfig, QStringLiteral("YES"));
  set(kPasswordProtectConfigPassword, QStringLiteral("guard1"));

  CommonConfigAdvancedModel model = Model();
  ASSERT_TRUE(model.RefreshFromConfiguration());
  model.o_log_keepdays = QStringLiteral("60");
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(prompt.expectedSeen, QStringLiteral("guard1"));
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Unable to save configuration")});
  EXPECT_FALSE(QFile::exists(program.config().path())) << "a cancelled password writes nothing";

  presenter.boxes.clear();
  prompt.answer = true;
  EXPECT_TRUE(model.Save());
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Saved successfully")});
  // Rereading the file shows that the retention reached the file itself.
  ASSERT_TRUE(program.config().ReadConfig());
  EXPECT_EQ(item(kKeepLogsFor), QStringLiteral("60"));
}

}  // namespace
}  // namespace qor::test
