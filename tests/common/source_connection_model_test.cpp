// The "Source Connection" tab: texts stored trimmed, the database type as its list index, the
// time-outs limited to 1..99 or refused with the previous value kept.
#include "common/collector_settings/source_connection_model.h"
#include "tests/common/collector_settings_fixture.h"

namespace qor {
namespace {

using Model = SourceConnectionModel;

class SourceConnection : public test::CollectorSettingsFixture {
 protected:
  // Each test gets a fresh fixture, so the model starts from the fixture's stored settings and an
  // empty list of shown boxes.
  Model model{context};
};

// Stored setting keys, read with item() and written with set() through the fixture.
const QString kTimeout = QStringLiteral("M52904\\CSR_CONNECTION_TIMEOUT");
const QString kCommandTimeout = QStringLiteral("M52904\\CSR_CONNECTION_COMMAND_TIMEOUT");

TEST_F(SourceConnection, LoadShowsTheStoredSettings) {
  // With the fixture's settings the tab shows these stored values, and type index 0 names the
  // list's first entry.
  model.Load();
  EXPECT_EQ(model.datasource, QStringLiteral("Localhost\\SQLExpress"));
  EXPECT_EQ(model.provider, QStringLiteral("SQLNCLI11"));
  EXPECT_EQ(model.dbType, 0);
  EXPECT_EQ(Model::DatabaseTypes().value(model.dbType), QStringLiteral("Microsoft SQL Server"));
  EXPECT_EQ(model.connection_timeout, QStringLiteral("15"));
  EXPECT_EQ(model.command_timeout, QStringLiteral("30"));

  set(QStringLiteral("M52904\\CSR_CONNECTION_USERID"), QStringLiteral(" ftuser "));
  set(kTimeout, QStringLiteral("abc"));
  set(kCommandTimeout, QStringLiteral("45"));
  model.Load();
  // Load keeps texts as they are stored; trimming happens only in Apply.
  EXPECT_EQ(model.txtUsername, QStringLiteral(" ftuser "));
  // A stored timeout that is not a number shows as 15 for the connection and 30 for the command,
  // not as the stored text, while a number such as 45 shows as stored.
  EXPECT_EQ(model.connection_timeout, QStringLiteral("15"));
  EXPECT_EQ(model.command_timeout, QStringLiteral("45"));
  set(kCommandTimeout, QStringLiteral("x"));
  model.Load();
  EXPECT_EQ(model.command_timeout, QStringLiteral("30"));
}

TEST_F(SourceConnection, ApplyStoresTheTextsTrimmedAndTheTypeIndex) {
  model.Load();
  model.datasource = QStringLiteral("  plant-sql\\FTVIEW ");
  model.txtCatalog = QStringLiteral(" RSLinx ");
  model.txtUsername = QStringLiteral("ftuser ");
  model.txtPassword = QStringLiteral(" pw ");
  model.provider = QStringLiteral(" MSOLEDBSQL");
  model.customization = QStringLiteral(" Encrypt=yes; ");
  // Every text is trimmed on both sides before it is stored, the type is stored as its index, and
  // a valid Apply shows no box.
  model.Apply();
  const std::pair<const char*, const char*> stored[] = {
      {"M52904\\CSR_CONNECTION_DATASOURCE", "plant-sql\\FTVIEW"},
      {"M52904\\CSR_CONNECTION_CATALOG", "RSLinx"},
      {"M52904\\CSR_CONNECTION_USERID", "ftuser"},
      {"M52904\\CSR_CONNECTION_PASSWORD", "pw"},
      {"M52904\\CSR_CONNECTION_PROVIDER", "MSOLEDBSQL"},
      {"M52904\\CSR_CONNECTION_CUSTOMIZATION", "Encrypt=yes;"},
      {"M52904\\CSR_CONNECTION_DBTYPE", "0"},
  };
  for (const auto& [key, value] : stored) EXPECT_EQ(item(QLatin1String(key)), QLatin1String(value)) << key;
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(SourceConnection, TimeoutsAreLimitedOrRefused) {
  struct Case {
    const QString* key;
    // A pointer to member lets one table drive both timeout fields.
    QString Model::*field;
    QString entered;
    QString stored;
    bool refused;
  };
  // Numbers are limited to 1..99 rather than refused, including a negative, an exponent form and a
  // fraction (99.4 stores 99). An empty or non-numeric entry is refused: it keeps the stored 17,
  // puts 17 back into the field and shows one validation box naming the key.
  const Case cases[] = {
      {&kTimeout, &Model::connection_timeout, QStringLiteral("0"), QStringLiteral("1"), false},
      {&kTimeout, &Model::connection_timeout, QStringLiteral("250"), QStringLiteral("99"), false},
      {&kTimeout, &Model::connection_timeout, QStringLiteral(" 20 "), QStringLiteral("20"), false},
      {&kTimeout, &Model::connection_timeout, QStringLiteral("-4"), QStringLiteral("1"), false},
      {&kTimeout, &Model::connection_timeout, QStringLiteral("1e12"), QStringLiteral("99"), false},
      {&kTimeout, &Model::connection_timeout, QStringLiteral("abc"), QStringLiteral("17"), true},
      {&kTimeout, &Model::connection_timeout, QString(), QStringLiteral("17"), true},
      {&kCommandTimeout, &Model::command_timeout, QStringLiteral("0"), QStringLiteral("1"), false},
      {&kCommandTimeout, &Model::command_timeout, QStringLiteral("99.4"), QStringLiteral("99"), false},
      {&kCommandTimeout, &Model::command_timeout, QStringLiteral("100"), QStringLiteral("99"), false},
      {&kCommandTimeout, &Model::command_timeout, QStringLiteral("ten"), QStringLiteral("17"), true},
  };
  for (const Case& c : cases) {
    model.Load();
    set(*c.key, QStringLiteral("17"));  // the previous value
    presenter.boxes.clear();
    model.*c.field = c.entered;
    model.Apply();
    EXPECT_EQ(item(*c.key), c.stored) << c.entered.toStdString();
    // After Apply the field shows what was stored, so a limited entry is rewritten in the field
    // too, such as "250" to "99".
    EXPECT_EQ(model.*c.field, c.stored) << c.entered.toStdString();
    const QList<test::ShownBox> expected =
        c.refused ? QList<test::ShownBox>{test::ValidationFailed(*c.key)} : QList<test::ShownBox>{};
    EXPECT_EQ(presenter.boxes, expected) << c.entered.toStdString();
  }
}

TEST_F(SourceConnection, TheConnectionTakesTheFieldsAsTheyStand) {
  model.Load();
  model.datasource = QStringLiteral(" server ");
  model.connection_timeout = QStringLiteral("250");
  model.command_timeout = QStringLiteral("soon");  // not a number yet: the stored value counts
  set(kCommandTimeout, QStringLiteral("40"));
  // settings() uses the fields without trimming or storing them. The connection timeout 250 is
  // limited to 99, and the command text that is no number falls back to 40, the value stored after
  // Load. The type comes out as 1 while the list index is 0.
  const DatalogConnectionFields f = model.settings();
  EXPECT_EQ(f.databaseType, 1);
  EXPECT_EQ(f.dataSource, QStringLiteral(" server "));
  EXPECT_EQ(f.connectionTimeout, 99);
  EXPECT_EQ(f.commandTimeout, 40);
}

TEST_F(SourceConnection, AStoredTypeOutsideTheListShowsTheOnlyEntry) {
  set(QStringLiteral("M52904\\CSR_CONNECTION_DBTYPE"), QStringLiteral("1"));
  // A stored index 1 lies outside the list and shows as index 0.
  model.Load();
  EXPECT_EQ(model.dbType, 0);
  set(QStringLiteral("M52904\\CSR_CONNECTION_DBTYPE"), QStringLiteral("x"));
  // A non-numeric stored index also shows as 0.
  model.Load();
  EXPECT_EQ(model.dbType, 0);
}

}  // namespace
}  // namespace qor
