// The super-user login without its window: the host's stored password form, and the credentials
// check against the user table of real hosts (wrong password, a user who is not a super user, a
// stored password not in the host's form, case and blanks, hostile user names).
#include <gtest/gtest.h>

#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/login/common_ui_super_user_login_model.h"
#include "importer/core/login/stored_password.h"
#include "tests/importer_ui_models/dialog_test_host.h"
#include "tests/importer_ui_models/recording_presenter.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using test::HostEngine;
using test::TargetTestHost;

// Tests the super-user login without its window. UnscrambleStoredPassword turns the host's stored
// password form into clear text, or into nothing when it cannot. CommonUISuperUserLoginModel
// checks a user name and password against the user table of a test host. The fixture builds a host
// for each engine, adds six users and opens a root connection, and each model is given that
// connection through setCon. A check is judged by its result, by CancelPressed, by the message
// boxes the presenter records and by the lines passed to the log callback.
QString Scramble(const QString& clear) { return test::ScramblePassword(clear); }

TEST(StoredPasswordTest, UnscramblesTheHostsForm) {
  struct Case {
    const char* name;
    QString stored;
    std::optional<QString> clear;
  };
  // Five characters are the shortest stored value that gives a password, and that password is
  // empty. Four or fewer give nothing. A one-character body of 227 is the highest code that stays
  // within 255 once 28 is added.
  const Case cases[] = {
      {"round trip", Scramble(QStringLiteral("Secret99")), QStringLiteral("Secret99")},
      {"round trip with blanks", Scramble(QStringLiteral(" pw ")), QStringLiteral(" pw ")},
      // body "AB": B first with k=1 (66+28=94 '^'), then A with k=2 (65+29=94 '^')
      {"by hand", QStringLiteral("xxAByyy"), QStringLiteral("^^")},
      {"empty body", QStringLiteral("12345"), QString()},
      {"four characters", QStringLiteral("1234"), std::nullopt},
      {"empty", QString(), std::nullopt},
      {"code above 255", QStringLiteral("xx") + QChar(0xE5) + QStringLiteral("yyy"), std::nullopt},  // 229+28
      {"highest code", QStringLiteral("xx") + QChar(227) + QStringLiteral("yyy"), QString(QChar(255))},
      {"outside the code page", QStringLiteral("xx") + QChar(0x20AC) + QStringLiteral("yyy"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing optionals keeps 'no password' (nullopt) apart from an empty clear password.
    EXPECT_EQ(UnscrambleStoredPassword(c.stored), c.clear);
  }
}

class SuperUserLoginTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    // One host is made for each engine parameter, with no options. The ASSERT below ends the test
    // at once when the host cannot be made.
    host_ = TargetTestHost::Make(GetParam(), {}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    // Boxes go to the recording presenter, so the tests read them from presenter_.boxes instead of
    // a window.
    boxes_.setPresenter(&presenter_);
    // Only ADMIN and O'BRIEN are super users whose stored passwords unscramble. OPERATOR has
    // another type, LOWER has 'super' in lower case, and the stored passwords of SHORT and WIDE
    // cannot be unscrambled.
    AddUser("ADMIN", Scramble(QStringLiteral("Secret99")), "Super");
    AddUser("OPERATOR", Scramble(QStringLiteral("shift1")), "Operator");
    AddUser("LOWER", Scramble(QStringLiteral("shift1")), "super");
    AddUser("SHORT", QStringLiteral("ab"), "Super");
    AddUser("WIDE", QStringLiteral("xx") + QChar(0xE5) + QStringLiteral("yyy"), "Super");
    AddUser("O'BRIEN", Scramble(QStringLiteral("quote")), "Super");
    root_ = host_->Root();
    ASSERT_TRUE(root_);
  }
  void AddUser(const char* name, const QString& stored, const char* type) {
    test::AddHostUser(*host_, QString::fromLatin1(name), stored, QString::fromLatin1(type));
  }

  std::unique_ptr<TargetTestHost> host_;
  std::unique_ptr<db::Connection> root_;
  // presenter_ is declared before boxes_, so it is destroyed after it, and boxes_ never outlives
  // the presenter it was given.
  test::RecordingPresenter presenter_;
  QormsgBoxHandler boxes_;
};

TEST_P(SuperUserLoginTest, CredentialsCheck) {
  using L = CommonUISuperUserLoginModel;
  // The expected box texts come from the model's own constants, so a change of wording does not
  // break the cases.
  const QString invalid = QString::fromLatin1(L::kInvalidCredentials);
  const QString notSuper = QString::fromLatin1(L::kNotSuperUser);
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    bool accepted;
    QString box;  // empty: no box
    bool logged;  // a level-0 line says why (refusals without a box)
  };
  // User names and passwords are trimmed and compared without regard to case, as the second case
  // shows. Wrong, unknown, empty or blank input gets the invalid box. A type other than 'Super' in
  // that exact case gets the not-super box. A stored password that cannot be unscrambled refuses
  // without a box and with a log line instead. A quote in the name is matched as part of the name.
  const Case cases[] = {
      {"right credentials", "ADMIN", "Secret99", true, {}, false},
      {"case and blanks differ", "  admin ", "  sECRET99   ", true, {}, false},
      {"wrong password", "ADMIN", "Secret98", false, invalid, false},
      {"unknown user", "NOBODY", "Secret99", false, invalid, false},
      {"empty user", "", "Secret99", false, invalid, false},
      {"empty password", "ADMIN", "", false, invalid, false},
      {"blank password", "ADMIN", "   ", false, invalid, false},
      {"not a super user", "OPERATOR", "shift1", false, notSuper, false},
      {"super in lower case", "LOWER", "SHIFT1", false, notSuper, false},
      {"stored password too short", "SHORT", "x", false, {}, true},
      {"stored password above the code page", "WIDE", "x", false, {}, true},
      {"a quote in the name is a plain value", "o'brien", "QUOTE", true, {}, false},
      {"a quote cannot widen the query", "x' or '1'='1", "Secret99", false, invalid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The presenter belongs to the fixture, so boxes from the previous case are cleared first.
    presenter_.boxes.clear();
    QStringList log;
    // Each line is recorded as 'level|text' so that the check below can require level 0.
    L model(boxes_, [&log](const QString& line, int level) { log << QStringLiteral("%1|%2").arg(level).arg(line); });
    model.setCon(root_.get());
    model.username = QString::fromLatin1(c.user);
    model.password = QString::fromLatin1(c.password);
    EXPECT_EQ(model.ValidateCredentials(), c.accepted);
    // CancelPressed is the opposite of the result: a refusal leaves it set.
    EXPECT_EQ(model.CancelPressed(), !c.accepted);
    if (c.box.isEmpty()) {
      EXPECT_TRUE(presenter_.boxes.isEmpty()) << presenter_.prompts().join(", ").toStdString();
    } else {
      ASSERT_EQ(presenter_.boxes.size(), 1);
      EXPECT_EQ(presenter_.boxes.first().prompt, c.box);
      // Refusal boxes carry the exclamation style.
      EXPECT_EQ(presenter_.boxes.first().buttons, MsgBox::kExclamation);
    }
    EXPECT_EQ(!log.isEmpty(), c.logged) << log.join(", ").toStdString();
    for (const QString& line : log) {
      EXPECT_TRUE(line.startsWith(QStringLiteral("0|ERROR: ValidateCredentials() ")));
      // 'Secret' is the stem of the ADMIN password, and no logged line may contain it.
      EXPECT_FALSE(line.contains(QStringLiteral("Secret")));
    }
  }
}

// A refusal leaves the model ready for another try. A later success clears CancelPressed, and an
// explicit Cancel sets it again.
TEST_P(SuperUserLoginTest, RefusalKeepsTheWindowOpenForAnotherTryAndCancelCounts) {
  CommonUISuperUserLoginModel model(boxes_, {});
  model.setCon(root_.get());
  model.username = QStringLiteral("ADMIN");
  model.password = QStringLiteral("nope");
  EXPECT_FALSE(model.ValidateCredentials());
  EXPECT_TRUE(model.CancelPressed());
  model.password = QStringLiteral("secret99");
  EXPECT_TRUE(model.ValidateCredentials());
  EXPECT_FALSE(model.CancelPressed());
  model.Cancel();
  EXPECT_TRUE(model.CancelPressed());
}

TEST_P(SuperUserLoginTest, AFailingQueryRefusesWithoutABox) {
  // Dropping the user table makes the query itself fail, which is a different path from a query
  // that finds no matching row.
  host_->RootExec("drop table \"USER\"");
  QStringList log;
  CommonUISuperUserLoginModel model(boxes_, [&log](const QString& line, int) { log << line; });
  model.setCon(root_.get());
  model.username = QStringLiteral("ADMIN");
  model.password = QStringLiteral("Secret99");
  EXPECT_FALSE(model.ValidateCredentials());
  EXPECT_TRUE(presenter_.boxes.isEmpty());
  ASSERT_EQ(log.size(), 1);
  // A failed query is reported only through the log, with no box, and the line carries no level
  // prefix because this callback ignores the level.
  EXPECT_TRUE(log.first().startsWith(QStringLiteral("ERROR: ValidateCredentials() ")));
}

// Every test runs once against a SQLite host and once against a PostgreSQL host, and
// HostEngineNamer names each run.
INSTANTIATE_TEST_SUITE_P(Engines, SuperUserLoginTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
