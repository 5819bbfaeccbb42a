// The source folder window and what the two service windows read from the configuration.
#include <gtest/gtest.h>

#include "common/importer_config_keys.h"
#include "importer/dialogs/custom_config_model.h"
#include "importer/dialogs/service_window_settings.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

using namespace ImporterKeys;

class SourceFolder : public DialogsFixture {};

TEST_F(SourceFolder, TheFolderIsStoredTrimmedAndSaved) {
  set(kM30871Path, QStringLiteral("/srv/old"));
  CustomConfigModel model(program);
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.txtPath, QStringLiteral("/srv/old"));
  model.txtPath = QStringLiteral("  /srv/qordata xml  ");
  ASSERT_TRUE(model.Check());
  EXPECT_EQ(item(kM30871Path), QStringLiteral("/srv/qordata xml"));
  ASSERT_TRUE(model.Save());
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Saved successfully")});
  set(kM30871Path, QString());
  ASSERT_TRUE(program.config().ReadConfig());
  EXPECT_EQ(item(kM30871Path), QStringLiteral("/srv/qordata xml"));
  EXPECT_EQ(model.HelpTopic(), QStringLiteral("12463"));
}

TEST_F(SourceFolder, AStoreWithoutTheKeyIsReported) {
  ImporterProgram bare(TestProgramOptions(dir.path(), clock));
  bare.msgBox().setPresenter(&presenter);
  CustomConfigModel model(bare);
  EXPECT_FALSE(model.Load());
  EXPECT_FALSE(model.Check());
  EXPECT_EQ(presenter.boxes, (QList<ShownBox>{{QStringLiteral("Failed to refresh UI from CONFIG"), 0, QString()},
                                              {QStringLiteral("Unable to apply settings"), MsgBox::kExclamation,
                                               QString()}}));
}

class ServiceSettings : public DialogsFixture {};

TEST_F(ServiceSettings, RefreshValuesAsTheWindowsTakeThem) {
  struct Case {
    QString status, logSeconds, logSize;
    int32_t statusSeconds, logEvery, logBytes;
  };
  const QList<Case> cases = {
      {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("2048"), 5, 3, 2048},
      {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 1, 0, 0},
      {QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("250000"), 99, 150, 250000},
      {QStringLiteral("-4"), QStringLiteral("-4"), QStringLiteral("-4"), 1, -4, -4},
      {QStringLiteral("often"), QStringLiteral("often"), QStringLiteral("lots"), 99, 2, 4096},
      {QStringLiteral("2.5"), QStringLiteral("2.5"), QStringLiteral("1e3"), 2, 2, 1000},
  };
  for (const Case& c : cases) {
    set(kRefreshStatusSeconds, c.status);
    set(kRefreshLogSeconds, c.logSeconds);
    set(kRefreshLogSize, c.logSize);
    set(kInstanceServiceName, QStringLiteral("m30871"));
    const ServiceWindowSettings s = ServiceWindowSettings::Read(program.config());
    EXPECT_EQ(s.statusRefreshSeconds, c.statusSeconds) << c.status.toStdString();
    EXPECT_EQ(s.logRefreshSeconds, c.logEvery) << c.logSeconds.toStdString();
    EXPECT_EQ(s.logRefreshBytes, c.logBytes) << c.logSize.toStdString();
    EXPECT_EQ(s.serviceName, QStringLiteral("m30871"));
  }
  EXPECT_EQ(ServiceWindows::ActivityCaption(QStringLiteral("m30871")),
            QStringLiteral("NT Service Activity View for 'm30871'"));
}

}  // namespace
}  // namespace qor::test
