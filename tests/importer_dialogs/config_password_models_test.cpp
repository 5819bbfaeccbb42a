// The two configuration password dialogs: what OK accepts, what it refuses with which message, and
// that a refusal keeps the dialog open.
#include <gtest/gtest.h>

#include "common/collector_settings/config_password_models.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

// Uses its own message box handler tied to a recording presenter, without a program object.
class PasswordModels : public ::testing::Test {
 protected:
  PasswordModels() { boxes.setPresenter(&presenter); }
  QormsgBoxHandler boxes;
  RecordingPresenter presenter;
};

TEST_F(PasswordModels, AskAcceptsOnlyTheStoredPasswordExactly) {
  struct Case {
    QString typed;
    bool accepted;
  };
  // Only an exact match is accepted. A case difference, a trailing space or empty text is refused.
  for (const Case& c : QList<Case>{{QStringLiteral("Guard-1"), true},
                                   {QStringLiteral("guard-1"), false},
                                   {QStringLiteral("Guard-1 "), false},
                                   {QString(), false}}) {
    presenter.boxes.clear();
    // A fresh model per case, because Ok closes the dialog when it accepts.
    CommonAskForConfigPasswordModel model(QStringLiteral("Guard-1"), boxes);
    model.pOld = c.typed;
    EXPECT_EQ(model.Ok(), c.accepted) << c.typed.toStdString();
    // After Ok, closed() and CancelPressed() are always opposites: accepted means closed and not
    // cancelled.
    EXPECT_EQ(model.closed(), c.accepted) << "a wrong password keeps the dialog open";
    EXPECT_EQ(model.CancelPressed(), !c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(presenter.boxes.isEmpty());
    } else {
      EXPECT_EQ(presenter.boxes, (QList<ShownBox>{{QStringLiteral("Provided Current Password is invalid"),
                                                   MsgBox::kExclamation, QStringLiteral("Invalid Password")}}));
    }
  }
}

TEST_F(PasswordModels, AskCancelled) {
  CommonAskForConfigPasswordModel model(QStringLiteral("Guard-1"), boxes);
  // Before any button is pressed the dialog already counts as cancelled.
  EXPECT_TRUE(model.CancelPressed()) << "a dialog closed without OK counts as cancelled";
  model.pOld = QStringLiteral("Guard-1");
  // Cancel counts as cancelled even when the typed password is correct.
  model.Cancel();
  EXPECT_TRUE(model.CancelPressed());
  EXPECT_TRUE(model.closed());
}

TEST_F(PasswordModels, ChangeChecksCurrentThenMatchThenLength) {
  struct Case {
    QString current, new1, new2;
    QString message;  // empty: accepted
  };
  const QString invalid = QStringLiteral("Provided Current Password is invalid");
  const QString differ = QStringLiteral("New passwords do not match.");
  const QString shortText = QStringLiteral("Password must be at least 5 characters long.");
  // At least 5 characters: "abcd" (4) is refused and "abcde" (5) is accepted. The last two cases
  // show the order of the checks: current password first, then match, then length.
  const QList<Case> cases = {
      {QStringLiteral("50713"), QStringLiteral("abcde"), QStringLiteral("abcde"), QString()},
      {QStringLiteral("50713"), QStringLiteral("abcd"), QStringLiteral("abcd"), shortText},
      {QStringLiteral("50713"), QStringLiteral("abcdef"), QStringLiteral("abcdeF"), differ},
      {QStringLiteral("50713"), QString(), QString(), shortText},
      // The first failing check is the one told.
      {QStringLiteral("5071"), QStringLiteral("ab"), QStringLiteral("cd"), invalid},
      {QStringLiteral("50713"), QStringLiteral("ab"), QStringLiteral("cd"), differ},
  };
  for (const Case& c : cases) {
    presenter.boxes.clear();
    CommonChangeConfigPasswordModel model(QStringLiteral("50713"), boxes);
    model.pOld = c.current;
    model.pNew1 = c.new1;
    model.pnew2 = c.new2;
    const bool accepted = c.message.isEmpty();
    EXPECT_EQ(model.Ok(), accepted) << c.new1.toStdString();
    EXPECT_EQ(model.closed(), accepted);
    EXPECT_EQ(model.CancelPressed(), !accepted);
    if (accepted) {
      EXPECT_EQ(model.NewPassword(), c.new1);
      EXPECT_TRUE(presenter.boxes.isEmpty());
    } else {
      // A refused change yields no new password.
      EXPECT_TRUE(model.NewPassword().isEmpty());
      EXPECT_EQ(presenter.boxes,
                (QList<ShownBox>{{c.message, MsgBox::kExclamation, QStringLiteral("Unable to change password")}}));
    }
  }
}

TEST_F(PasswordModels, ChangeCancelledGivesNoPassword) {
  CommonChangeConfigPasswordModel model(QStringLiteral("50713"), boxes);
  model.pOld = QStringLiteral("50713");
  model.pNew1 = model.pnew2 = QStringLiteral("abcdef");
  // Cancel discards even a valid, matching new password.
  model.Cancel();
  EXPECT_TRUE(model.CancelPressed());
  EXPECT_TRUE(model.NewPassword().isEmpty());
}

}  // namespace
}  // namespace qor::test
