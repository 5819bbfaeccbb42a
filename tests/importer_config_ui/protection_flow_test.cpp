// Configuration protection through the windows: switching it on with the new-password window,
// every save asking for the password while the seam lives, a wrong password keeping the window
// open, and Cancel failing the save with nothing written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include "common/importer_config_keys.h"
#include "importer/ui/config_dialogs/common_config_advanced.h"
#include "importer/ui/config_dialogs/config_password_seam.h"
#include "importer/ui/config_dialogs/custom_config.h"
#include "tests/importer_config_ui/window_test_support.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

using namespace ImporterKeys;

const QString kInvalid = QStringLiteral("Provided Current Password is invalid");

class ProtectionFlow : public DialogsFixture {
 protected:
  bool ConfigFileExists() const { return QFile::exists(dir.filePath(QStringLiteral("m30871.xml"))); }
};

TEST_F(ProtectionFlow, SwitchingOnAsksForANewPasswordAndStoresIt) {
  CommonConfigAdvanced window(program);
  window.show();
  // Ticking the box only marks the request; nothing is stored until the "check" toolbar button
  // applies it further down.
  window.findChild<QCheckBox*>(QStringLiteral("o_protect_change"))->setChecked(true);
  QStringList tried;
  // The watch has to exist before the press, because the press runs the password window's exec()
  // and only the watch's timer, ticking inside that loop, can answer it.
  ModalWatch answer(QStringLiteral("CommonChangeConfigPassword"), [&](QDialog* dialog) {
    // A new password that is too short is refused and the window stays open.
    Type(dialog, QStringLiteral("pOld"), QStringLiteral("50713"));
    Type(dialog, QStringLiteral("pNew1"), QStringLiteral("abcd"));
    Type(dialog, QStringLiteral("pnew2"), QStringLiteral("abcd"));
    Click(dialog, QStringLiteral("btnOK"));
    // Records whether the window is still up right after the refused OK. Exactly one "open" entry
    // means the short password kept it open, and the stored "guard1" shows the second OK was
    // accepted.
    tried << (dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    Type(dialog, QStringLiteral("pNew1"), QStringLiteral("guard1"));
    Type(dialog, QStringLiteral("pnew2"), QStringLiteral("guard1"));
    Click(dialog, QStringLiteral("btnOK"));
  });
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_EQ(tried, QStringList{QStringLiteral("open")});
  // The only prompt is the length rule: "abcd" has 4 characters against the 5 required, while
  // "guard1" has 6 and passes with no message.
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Password must be at least 5 characters long.")});
  EXPECT_EQ(item(kPasswordProtectConfig), QStringLiteral("YES"));
  EXPECT_EQ(item(kPasswordProtectConfigPassword), QStringLiteral("guard1"));
  EXPECT_TRUE(window.findChild<QCheckBox*>(QStringLiteral("o_protect_change"))->isChecked());
}

TEST_F(ProtectionFlow, CancellingTheNewPasswordLeavesProtectionOff) {
  CommonConfigAdvanced window(program);
  window.show();
  window.findChild<QCheckBox*>(QStringLiteral("o_protect_change"))->setChecked(true);
  // Cancel on the new-password window has to undo the tick: protection stays NO, the password
  // typed as the old one stays stored, and the box is unchecked again.
  ModalWatch answer(QStringLiteral("CommonChangeConfigPassword"),
                    [](QDialog* dialog) { Click(dialog, QStringLiteral("btnCancel")); });
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_EQ(item(kPasswordProtectConfig), QStringLiteral("NO"));
  EXPECT_EQ(item(kPasswordProtectConfigPassword), QStringLiteral("50713"));
  EXPECT_FALSE(window.findChild<QCheckBox*>(QStringLiteral("o_protect_change"))->isChecked());
}

TEST_F(ProtectionFlow, SaveAsksThePasswordAndAWrongOneKeepsTheWindowOpen) {
  set(kPasswordProtectConfig, QStringLiteral("YES"));
  set(kPasswordProtectConfigPassword, QStringLiteral("guard1"));
  // While it lives, the seam takes the program's configPassword slot, as the last test checks. A
  // protected save fails without it, so it must be built before the window saves.
  ConfigPasswordSeam seam(program, nullptr);
  CustomConfig window(program);
  window.show();
  // The path is typed with spaces around it; the value read back from the file has them trimmed.
  Type(&window, QStringLiteral("txtPath"), QStringLiteral(" /srv/qordata "));
  QStringList states;
  ModalWatch answer(QStringLiteral("CommonAskForConfigPassword"), [&](QDialog* dialog) {
    // Case matters: "GUARD1" against the stored "guard1" is refused with the Invalid Password box,
    // and the window stays open for the second try.
    Type(dialog, QStringLiteral("pOld"), QStringLiteral("GUARD1"));
    Click(dialog, QStringLiteral("btnOK"));
    states << (dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    Type(dialog, QStringLiteral("pOld"), QStringLiteral("guard1"));
    Click(dialog, QStringLiteral("btnOK"));
  });
  Press(&window, QStringLiteral("save"));
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_EQ(states, QStringList{QStringLiteral("open")});
  EXPECT_EQ(presenter.boxes,
            (QList<ShownBox>{{kInvalid, MsgBox::kExclamation, QStringLiteral("Invalid Password")},
                             {QStringLiteral("Saved successfully"), MsgBox::kInformation, QString()}}));
  set(kM30871Path, QString());
  ASSERT_TRUE(program.config().ReadConfig());
  EXPECT_EQ(item(kM30871Path), QStringLiteral("/srv/qordata"));
}

TEST_F(ProtectionFlow, CancelFailsTheSaveAndWritesNothing) {
  set(kPasswordProtectConfig, QStringLiteral("YES"));
  // No password is set here; Cancel alone has to make the save fail.
  ConfigPasswordSeam seam(program, nullptr);
  CommonConfigAdvanced window(program);
  window.show();
  ModalWatch answer(QStringLiteral("CommonAskForConfigPassword"),
                    [](QDialog* dialog) { Click(dialog, QStringLiteral("btnCancel")); });
  Press(&window, QStringLiteral("save"));
  EXPECT_EQ(answer.seen(), 1);
  // Cancel becomes a failed save: one message and no configuration file written.
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Unable to save configuration")});
  EXPECT_FALSE(ConfigFileExists());
}

TEST_F(ProtectionFlow, SwitchingOffAsksForThePassword) {
  set(kPasswordProtectConfig, QStringLiteral("YES"));
  set(kPasswordProtectConfigPassword, QStringLiteral("guard1"));
  CommonConfigAdvanced window(program);
  window.show();
  auto* box = window.findChild<QCheckBox*>(QStringLiteral("o_protect_change"));
  ASSERT_TRUE(box->isChecked());
  box->setChecked(false);
  {
    ModalWatch cancel(QStringLiteral("CommonAskForConfigPassword"),
                      [](QDialog* dialog) { Click(dialog, QStringLiteral("btnCancel")); });
    Press(&window, QStringLiteral("check"));
    EXPECT_EQ(cancel.seen(), 1);
  }
  EXPECT_EQ(item(kPasswordProtectConfig), QStringLiteral("YES")) << "a cancelled password keeps protection on";
  EXPECT_TRUE(box->isChecked());

  // The cancelled attempt restored the tick, so it is cleared again before the confirmed attempt.
  box->setChecked(false);
  ModalWatch confirm(QStringLiteral("CommonAskForConfigPassword"), [](QDialog* dialog) {
    Type(dialog, QStringLiteral("pOld"), QStringLiteral("guard1"));
    Click(dialog, QStringLiteral("btnOK"));
  });
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(confirm.seen(), 1);
  EXPECT_EQ(item(kPasswordProtectConfig), QStringLiteral("NO"));
}

TEST_F(ProtectionFlow, WithoutTheSeamAProtectedConfigurationIsNotSaved) {
  set(kPasswordProtectConfig, QStringLiteral("YES"));
  {
    // The seam occupies the program's slot only inside this scope; destroying it at the brace
    // clears the slot to null.
    ConfigPasswordSeam seam(program, nullptr);
    EXPECT_EQ(program.seams().configPassword, &seam);
  }
  EXPECT_EQ(program.seams().configPassword, nullptr) << "the seam takes itself out";
  CustomConfig window(program);
  window.show();
  // No watch is made: with no seam no password window opens, and the save fails with the same
  // message as a cancel.
  Press(&window, QStringLiteral("save"));
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Unable to save configuration")});
  EXPECT_FALSE(ConfigFileExists());
}

}  // namespace
}  // namespace qor::test
