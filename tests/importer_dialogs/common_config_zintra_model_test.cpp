// The host connection dialog: what it shows, the connection test over a real host (embedded and
// on the test cluster), and what "check" stores after a successful test, or keeps after a failed one.
#include <gtest/gtest.h>

#include "common/importer_config_keys.h"
#include "importer/dialogs/common_config_zintra_model.h"
#include "tests/importer_dialogs/designation_host.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

using namespace ImporterKeys;

// The box every successful connection test shows. Several tests expect it as the first box, before
// any validation boxes.
const ShownBox kSuccessful{QStringLiteral("Connection to Zintra was successful."), MsgBox::kInformation,
                           QStringLiteral("Connection successful")};

class ZintraModel : public DialogsFixture {};

TEST_F(ZintraModel, LoadShowsTheStoredSettings) {
  // Stored raw text against what Load shows. A type code it does not know, such as "7", shows the
  // same name as code "2". A timeout that is not a number ("soon") shows 15 and an empty or
  // non-numeric command timeout shows 30. " 5 " shows trimmed as 5.
  struct Case {
    QString type, timeout, commandTimeout;
    QString shownType, shownTimeout, shownCommandTimeout;
  };
  const QList<Case> cases = {
      {QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("Oracle"), QStringLiteral("20"),
       QStringLiteral("40")},
      {QStringLiteral("2"), QStringLiteral("soon"), QString(), QStringLiteral("Microsoft SQL Server"),
       QStringLiteral("15"), QStringLiteral("30")},
      {QStringLiteral("7"), QStringLiteral(" 5 "), QStringLiteral("x"), QStringLiteral("Microsoft SQL Server"),
       QStringLiteral("5"), QStringLiteral("30")},
  };
  // Each case rewrites all six keys before building a fresh model, so no case depends on what the
  // previous one stored.
  for (const Case& c : cases) {
    set(kConnectionDbType, c.type);
    set(kConnectionTimeout, c.timeout);
    set(kConnectionCommandTimeout, c.commandTimeout);
    set(kConnectionProvider, QStringLiteral("SQLNCLI"));
    set(kConnectionDataSource, QStringLiteral("HOSTSQL"));
    set(kConnectionCustomizations, QStringLiteral("Foo=1"));
    // The model is built after the keys are set because Load reads them from the program's
    // configuration.
    CommonConfigZintraModel model(program);
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.dbType, c.shownType);
    EXPECT_EQ(model.connection_timeout, c.shownTimeout);
    EXPECT_EQ(model.command_timeout, c.shownCommandTimeout);
    EXPECT_EQ(model.provider, QStringLiteral("SQLNCLI"));
    EXPECT_EQ(model.datasource, QStringLiteral("HOSTSQL"));
    EXPECT_EQ(model.customization, QStringLiteral("Foo=1"));
  }
}

// Choosing a type by its shown name replaces the provider with that type's provider, and switching
// back restores the other one.
TEST_F(ZintraModel, ChoosingATypeBringsItsProvider) {
  CommonConfigZintraModel model(program);
  model.ChooseDatabaseType(QStringLiteral("Oracle"));
  EXPECT_EQ(model.provider, QStringLiteral("OraOLEDB.Oracle"));
  model.ChooseDatabaseType(QStringLiteral("Microsoft SQL Server"));
  EXPECT_EQ(model.provider, QStringLiteral("SQLNCLI"));
}

// Parameterised over the two engines listed in the instantiation below, so each test runs once
// against the embedded host and once against the cluster.
class ZintraModelOnHost : public DialogsFixture, public ::testing::WithParamInterface<HostEngine> {};

TEST_P(ZintraModelOnHost, TheTestOpensTheRootSchemaAndTellsTheActivityList) {
  // The host writes the connection keys into the configuration, so it must be built before the
  // model's Load.
  DesignationHost host(GetParam(), dir.filePath(QStringLiteral("host")), program);
  // When the host cannot be built, for example with no test cluster reachable, the test stops here
  // with the reason.
  ASSERT_TRUE(host.error().isEmpty()) << host.error().toStdString();
  CommonConfigZintraModel model(program);
  ASSERT_TRUE(model.Load());
  // A successful test shows exactly one box and adds two activity lines, the first naming the
  // server it connects to.
  EXPECT_TRUE(model.TestConnection()) << model.lastError().toStdString();
  EXPECT_EQ(presenter.boxes, QList<ShownBox>{kSuccessful});
  ASSERT_EQ(activityList.lines.size(), 2);
  EXPECT_TRUE(activityList.lines[0].startsWith(QStringLiteral("Connecting to Zintra server '")));
  EXPECT_EQ(activityList.lines[1], QStringLiteral("Connection to Zintra was established."));
}

TEST_P(ZintraModelOnHost, TimeoutsAreLimitedAfterASuccessfulTest) {
  DesignationHost host(GetParam(), dir.filePath(QStringLiteral("host")), program);
  ASSERT_TRUE(host.error().isEmpty()) << host.error().toStdString();
  struct Case {
    QString typed;
    QString stored;  // empty: the previous value ("15") is kept with the validation message
  };
  // Worked limits: "0" and "-3" store 1, "250" stores 99, "12.5" stores 12 and "45" stays 45.
  // "abc" and empty text keep the previous values.
  const QList<Case> cases = {
      {QStringLiteral("0"), QStringLiteral("1")},     {QStringLiteral("250"), QStringLiteral("99")},
      {QStringLiteral("45"), QStringLiteral("45")},   {QStringLiteral("-3"), QStringLiteral("1")},
      {QStringLiteral("12.5"), QStringLiteral("12")}, {QStringLiteral("abc"), QString()},
      {QString(), QString()},
  };
  for (const Case& c : cases) {
    set(kConnectionTimeout, QStringLiteral("15"));
    set(kConnectionCommandTimeout, QStringLiteral("30"));
    // Cleared per case so the expected list holds only this case's boxes.
    presenter.boxes.clear();
    CommonConfigZintraModel model(program);
    ASSERT_TRUE(model.Load());
    // Both timeouts get the same typed text, so one table drives both keys.
    model.connection_timeout = c.typed;
    model.command_timeout = c.typed;
    ASSERT_TRUE(model.Check()) << c.typed.toStdString();
    // The kept previous value differs per key: 15 for the connection timeout, 30 for the command
    // timeout.
    const QString timeout = c.stored.isEmpty() ? QStringLiteral("15") : c.stored;
    const QString commandTimeout = c.stored.isEmpty() ? QStringLiteral("30") : c.stored;
    EXPECT_EQ(item(kConnectionTimeout), timeout) << "typed " << c.typed.toStdString();
    EXPECT_EQ(item(kConnectionCommandTimeout), commandTimeout) << "typed " << c.typed.toStdString();
    EXPECT_EQ(model.connection_timeout, timeout);
    EXPECT_EQ(model.command_timeout, commandTimeout);
    QList<ShownBox> expected{kSuccessful};
    // The boxes come in this order: the success box, then the connection timeout's refusal, then
    // the command timeout's.
    if (c.stored.isEmpty()) expected << ValidationFailed(kConnectionTimeout) << ValidationFailed(kConnectionCommandTimeout);
    EXPECT_EQ(presenter.boxes, expected) << "typed " << c.typed.toStdString();
  }
}

TEST_P(ZintraModelOnHost, CheckStoresTheTypeAndTheTrimmedTexts) {
  DesignationHost host(GetParam(), dir.filePath(QStringLiteral("host")), program);
  ASSERT_TRUE(host.error().isEmpty()) << host.error().toStdString();
  CommonConfigZintraModel model(program);
  ASSERT_TRUE(model.Load());
  const QString source = model.datasource;
  const QString custom = model.customization;
  model.dbType = QStringLiteral("Oracle");  // the embedded host and the cluster answer both grammars
  // The padded texts must be stored trimmed. The provider is compared with
  // model.provider.trimmed(), so the check holds whether or not Check also trims the model's own
  // field.
  model.provider = QStringLiteral("  ") + model.provider + QStringLiteral(" ");
  model.datasource = QStringLiteral(" ") + source + QStringLiteral("  ");
  model.customization = QStringLiteral(" ") + custom;
  ASSERT_TRUE(model.Check()) << model.lastError().toStdString();
  EXPECT_EQ(item(kConnectionDbType), QStringLiteral("1"));
  EXPECT_EQ(item(kConnectionProvider), model.provider.trimmed());
  EXPECT_EQ(item(kConnectionDataSource), source);
  EXPECT_EQ(item(kConnectionCustomizations), custom.trimmed());
}

// Each instance is named by EngineName, so the two runs can be told apart in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, ZintraModelOnHost, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         [](const auto& info) { return std::string(EngineName(info.param)); });

// The data source points at a path that does not exist, so the connection test fails.
TEST_F(ZintraModel, AFailedTestStoresNothing) {
  set(kConnectionProvider, QStringLiteral("SQLite"));
  set(kConnectionDataSource, dir.filePath(QStringLiteral("no-host-here")));
  set(kConnectionTimeout, QStringLiteral("15"));
  CommonConfigZintraModel model(program);
  ASSERT_TRUE(model.Load());
  model.connection_timeout = QStringLiteral("50");
  model.dbType = QStringLiteral("Oracle");
  // A failed Check shows two boxes: the connection error, then the refusal to apply. The timeout
  // stays at its stored 15 rather than the typed 50, and the type stays "2" rather than the chosen
  // type's code.
  EXPECT_FALSE(model.Check());
  ASSERT_EQ(presenter.boxes.size(), 2);
  EXPECT_TRUE(presenter.boxes[0].prompt.startsWith(QStringLiteral("Connection Error :\n")));
  EXPECT_EQ(presenter.boxes[0].title, QStringLiteral("Connection test failed"));
  EXPECT_FALSE(model.lastError().isEmpty());
  // The error text shown to the user must not contain the host schema password.
  EXPECT_FALSE(presenter.boxes[0].prompt.contains(program.secrets().hostSchemaPassword)) << "no password in the text";
  EXPECT_EQ(presenter.boxes[1], (ShownBox{QStringLiteral("Unable to apply settings"), MsgBox::kExclamation, QString()}));
  EXPECT_EQ(item(kConnectionTimeout), QStringLiteral("15"));
  EXPECT_EQ(item(kConnectionDbType), QStringLiteral("2"));
  EXPECT_EQ(activityList.lines.last(), QStringLiteral("Failed to Connect to Zintra."));
}

// A provider of only spaces, or an empty data source, is refused before anything is opened. Each
// case shows a single box.
TEST_F(ZintraModel, SettingsTheManagerRefusesFailTheTestAtOnce) {
  for (const auto& [provider, source] : QList<std::pair<QString, QString>>{{QStringLiteral("   "), QStringLiteral("H")},
                                                                          {QStringLiteral("SQLNCLI"), QString()}}) {
    presenter.boxes.clear();
    CommonConfigZintraModel model(program);
    ASSERT_TRUE(model.Load());
    model.provider = provider;
    model.datasource = source;
    EXPECT_FALSE(model.TestConnection());
    EXPECT_EQ(presenter.boxes, (QList<ShownBox>{{QStringLiteral("Connection Init Failed"), MsgBox::kExclamation,
                                                 QStringLiteral("Connection test failed")}}));
  }
  // Checked once after both cases, since the activity list is never cleared between them.
  EXPECT_TRUE(activityList.lines.isEmpty()) << "nothing was opened";
}

// Save runs the connection test, writes the file and shows a saved box.
TEST_F(ZintraModel, SaveWritesTheFileAfterASuccessfulTest) {
  DesignationHost host(HostEngine::SQLite, dir.filePath(QStringLiteral("host")), program);
  ASSERT_TRUE(host.error().isEmpty()) << host.error().toStdString();
  CommonConfigZintraModel model(program);
  ASSERT_TRUE(model.Load());
  model.command_timeout = QStringLiteral("77");
  EXPECT_TRUE(model.Save());
  EXPECT_EQ(presenter.boxes.last(), (ShownBox{QStringLiteral("Saved successfully"), MsgBox::kInformation, QString()}));
  set(kConnectionCommandTimeout, QStringLiteral("1"));
  ASSERT_TRUE(program.config().ReadConfig());
  EXPECT_EQ(item(kConnectionCommandTimeout), QStringLiteral("77"));
}

}  // namespace
}  // namespace qor::test
