// The connection strings: what ConnectionManager builds for the host, how a string is masked for
// the log, and what each provider's string resolves to before anything is opened.
#include <gtest/gtest.h>

#include "foundation/config/qor_configuration.h"
#include "foundation/db/connection.h"
#include "foundation/db/connection_string.h"
#include "foundation/db/connection_target.h"
#include "importer/target/connection/connection_manager.h"
#include "tests/db/db_test_hosts.h"

namespace qor {
namespace {

// The value is distinctive enough that counting its occurrences in a built string can only match
// the Password value, which PasswordAppearsExactlyOnceAfterPasswordKey relies on.
constexpr const char* kPassword = "Zq7#x";

// Builds a manager whose provider and data source are padded with blanks, so every exact-string
// test below also checks that Init trims them. The timeouts 15 and 30 are the values
// ConfigCnn4QORROOT is later expected to copy onto a Connection.
ConnectionManager managerWith(int16_t type, const QString& customization = QString(), bool persist = false) {
  Secrets secrets;
  secrets.hostSchemaPassword = QString::fromLatin1(kPassword);
  ConnectionManager m(secrets);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void. A refused Init still returns the manager, and the comparisons in the calling
  // test then fail visibly.
  EXPECT_TRUE(m.Init({.databaseType = type,
                      .provider = QStringLiteral(" SQLNCLI "),
                      .dataSource = QStringLiteral(" HOSTSQL "),
                      .customization = customization,
                      .persistSecurityInfo = persist,
                      .connectionTimeoutSeconds = 15,
                      .commandTimeoutSeconds = 30}));
  return m;
}

// Type 2 is the grammar with Initial Catalog: the argument becomes the catalog, while User ID is
// fixed to QORDBA with the host schema password. The field order, the blank before "=-2" and the
// trailing semicolon are all compared exactly.
TEST(ConnectionManagerString, SqlServerGrammarIsExact) {
  EXPECT_EQ(managerWith(2).BuildConnectionString(QStringLiteral("PLANT1")),
            QStringLiteral("Provider=SQLNCLI;Persist Security Info=False;Data Source=HOSTSQL;Initial Catalog=PLANT1;"
                           "User ID=QORDBA;Password=Zq7#x;OLE DB Services =-2;Application Name=30871;"));
}

// Type 1 has no Initial Catalog, so the argument becomes the User ID itself, and it is still
// paired with the host schema password.
TEST(ConnectionManagerString, OracleGrammarIsExact) {
  EXPECT_EQ(managerWith(1).BuildConnectionString(QStringLiteral("PLANT1")),
            QStringLiteral("Provider=SQLNCLI;Persist Security Info=False;Data Source=HOSTSQL;User ID=PLANT1;"
                           "Password=Zq7#x;OLE DB Services =-2;Application Name=30871;"));
}

// Lower-case "qorroot" comes out as QORROOT in whichever field the grammar uses for it. That is
// User ID for type 1, and Initial Catalog for type 2, where User ID stays QORDBA.
TEST(ConnectionManagerString, UserIsUpperCasedInBothGrammars) {
  EXPECT_TRUE(managerWith(1).BuildConnectionString(QStringLiteral("qorroot")).contains(QLatin1String(";User ID=QORROOT;")));
  EXPECT_TRUE(managerWith(2).BuildConnectionString(QStringLiteral("qorroot"))
                  .contains(QLatin1String(";Initial Catalog=QORROOT;User ID=QORDBA;")));
}

// The customization "  Foo=1  " loses its outer blanks and is appended after "Application
// Name=30871;" with no semicolon of its own. Without a customization, the string ends at that
// semicolon. The third check shows that persistSecurityInfo only changes the Persist Security Info
// value.
TEST(ConnectionManagerString, CustomizationEndsTheStringVerbatim) {
  EXPECT_TRUE(managerWith(2, QStringLiteral("  Foo=1  ")).BuildConnectionString(QStringLiteral("X")).endsWith(
      QLatin1String("Application Name=30871;Foo=1")));
  EXPECT_TRUE(managerWith(1).BuildConnectionString(QStringLiteral("X")).endsWith(QLatin1String("Application Name=30871;")));
  EXPECT_TRUE(managerWith(2, QString(), true).BuildConnectionString(QStringLiteral("X"))
                  .contains(QLatin1String(";Persist Security Info=True;")));
}

// Both grammars are run because the password sits at a different position in each. maskPassword
// must then remove the single occurrence and leave five asterisks between "Password=" and the
// semicolon.
TEST(ConnectionManagerString, PasswordAppearsExactlyOnceAfterPasswordKey) {
  for (int16_t type : {1, 2}) {
    const QString s = managerWith(type).BuildConnectionString(QStringLiteral("QORROOT"));
    EXPECT_EQ(s.count(QLatin1String(kPassword)), 1) << type;
    EXPECT_TRUE(s.contains(QStringLiteral("Password=") + QLatin1String(kPassword) + u';')) << type;
    EXPECT_FALSE(db::maskPassword(s).contains(QLatin1String(kPassword))) << type;
    EXPECT_TRUE(db::maskPassword(s).contains(QLatin1String("Password=*****;"))) << type;
  }
}

// Each refused case breaks one rule. Types 3 and 0 are outside the two known grammars, and a
// provider or data source that is empty or only blanks is refused. After all five refusals, the
// manager must still hold the settings from managerWith(2) and build the same string as a fresh
// one, so a failed Init changes nothing.
TEST(ConnectionManagerInit, RefusesBadSettingsAndKeepsThePreviousOnes) {
  struct Case {
    int16_t type;
    const char* provider;
    const char* dataSource;
  };
  const Case refused[] = {{3, "SQLNCLI", "HOST"}, {0, "SQLNCLI", "HOST"}, {2, "  ", "HOST"}, {2, "SQLNCLI", ""},
                          {1, "OraOLEDB.Oracle", "   "}};
  ConnectionManager m = managerWith(2);
  for (const Case& c : refused) {
    EXPECT_FALSE(m.Init({.databaseType = c.type,
                       .provider = QLatin1String(c.provider),
                       .dataSource = QLatin1String(c.dataSource),
                       .connectionTimeoutSeconds = 1,
                       .commandTimeoutSeconds = 1}))
        << c.type << " '" << c.provider << "' '" << c.dataSource << "'";
  }
  EXPECT_EQ(m.databaseType(), 2);
  EXPECT_EQ(m.provider(), QStringLiteral("SQLNCLI"));
  EXPECT_EQ(m.dataSource(), QStringLiteral("HOSTSQL"));
  EXPECT_EQ(m.BuildConnectionString(QStringLiteral("A")), managerWith(2).BuildConnectionString(QStringLiteral("A")));
}

TEST(ConnectionManagerConfig, PreparesStringAndTimeOutsWithoutOpening) {
  const ConnectionManager m = managerWith(2);
  db::Connection root;
  m.ConfigCnn4QORROOT(root);
  EXPECT_EQ(root.connectionString(), m.BuildConnectionString(QStringLiteral("QORROOT")));
  EXPECT_EQ(root.commandTimeout(), 30);
  EXPECT_EQ(root.connectionTimeout(), 15);
  EXPECT_FALSE(root.isOpen());
  db::Connection facility;
  m.ConfigCnn4FACILITY(facility, QStringLiteral("  plant1  "));
  EXPECT_TRUE(facility.connectionString().contains(QLatin1String(";Initial Catalog=PLANT1;")));
  EXPECT_EQ(facility.dataSource(), QStringLiteral("HOSTSQL"));
}

// InitConnectionManager reads six keys under ZINTRA and writes the database type it read into
// dbType. Starting dbType at 2 and reading "1" shows the value is overwritten by the setting, not
// kept.
TEST(InitConnectionManagerTest, ReadsTheSixKeysAndSetsDbType) {
  QorConfiguration config;
  config.DefineTree(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_DBTYPE"), QStringLiteral("1"));
  config.DefineTree(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_PROVIDER"), QStringLiteral("OraOLEDB.Oracle"));
  config.DefineTree(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_DATASOURCE"), QStringLiteral("ZINTRA_TNS"));
  config.DefineTree(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_CUSTOMIZATIONS"), QStringLiteral("FetchSize=100"));
  config.DefineTree(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_TIMEOUT"), QStringLiteral("15"));
  config.DefineTree(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_COMMAND_TIMEOUT"), QStringLiteral("30"));
  ConnectionManager m(Secrets{});
  int16_t dbType = 2;
  ASSERT_TRUE(InitConnectionManager(m, config, dbType));
  EXPECT_EQ(dbType, 1);
  EXPECT_EQ(m.provider(), QStringLiteral("OraOLEDB.Oracle"));
  EXPECT_EQ(m.customization(), QStringLiteral("FetchSize=100"));
  EXPECT_EQ(m.connectionTimeoutSeconds(), 15);
  EXPECT_EQ(m.commandTimeoutSeconds(), 30);
  // None of the six keys sets persist security info, so it stays false.
  EXPECT_FALSE(m.persistSecurityInfo());

  // A command timeout that is not a number makes the whole call fail, even though the other five
  // keys are still valid.
  config.setItem(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_COMMAND_TIMEOUT"), QStringLiteral("abc"));
  EXPECT_FALSE(InitConnectionManager(m, config, dbType));
  // Restoring the timeout leaves the database type as the only thing wrong in the next call.
  config.setItem(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_COMMAND_TIMEOUT"), QStringLiteral("30"));
  config.setItem(QStringLiteral("ZINTRA\\ZINTRA_CONNECTION_DBTYPE"), QStringLiteral("3"));
  EXPECT_FALSE(InitConnectionManager(m, config, dbType));
  EXPECT_EQ(dbType, 3);  // stored even when Init refuses it, as the settings said

  QorConfiguration undeclared;
  // A configuration that declares none of the keys fails too.
  EXPECT_FALSE(InitConnectionManager(m, undeclared, dbType));
}

// The cases cover the key spelled Password or PWD, a key in other case with blanks around it, an
// empty value, and a quoted value holding a semicolon. They also cover a value that ends the
// string without a semicolon, and a string with no password key, which must come back unchanged.
// In the quoted case, the blanks and quotes after "=" go along with the value: ` password = "x;y"
// ;` becomes ` password =*****;`.
TEST(MaskPassword, ReplacesEveryPasswordValueAndNothingElse) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Provider=X;Password=abc;User ID=U;", "Provider=X;Password=*****;User ID=U;"},
      {"Provider=X;Password=;Application Name=1;", "Provider=X;Password=*****;Application Name=1;"},
      {"DRIVER={d};UID=u;PWD=p;", "DRIVER={d};UID=u;PWD=*****;"},
      {"a=1; password = \"x;y\" ;b=2", "a=1; password =*****;b=2"},
      {"Password=end", "Password=*****"},
      {"Provider=SQLite;Data Source=/tmp/x;", "Provider=SQLite;Data Source=/tmp/x;"},
  };
  for (const Case& c : cases) EXPECT_EQ(db::maskPassword(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
  // maskSecrets works on free text such as an error message. It finds a PWD pair inside quotes and
  // stops the mask at the next semicolon, so UID=u survives.
  EXPECT_EQ(db::maskSecrets(QStringLiteral("failed for \"PWD=p1;UID=u\"")), QStringLiteral("failed for \"PWD=*****;UID=u\""));
}

// Key lookup ignores case and the blank in "OLE DB Services =". Values lose their surrounding
// blanks and quotes, a semicolon inside double quotes stays in the value, and a doubled single
// quote inside single quotes reads as one quote.
TEST(ConnectionStringParse, KeysIgnoreCaseAndBlanksAndValuesMayBeQuoted) {
  const auto cs = db::ConnectionString::parse(
      QStringLiteral("Provider=SQLite;OLE DB Services =-2;data source = \"/tmp/a;b\";Initial Catalog='it''s';"));
  EXPECT_EQ(cs.value(QStringLiteral("OLE DB Services")), QStringLiteral("-2"));
  EXPECT_EQ(cs.value(QStringLiteral("Data Source")), QStringLiteral("/tmp/a;b"));
  EXPECT_EQ(cs.value(QStringLiteral("initial catalog")), QStringLiteral("it's"));
  EXPECT_FALSE(cs.contains(QStringLiteral("User ID")));
}

// What each provider's string reaches, checked without opening anything.
struct TargetCase {
  // Becomes the gtest case name through the lambda at the end of INSTANTIATE_TEST_SUITE_P.
  const char* name;
  const char* connectionString;
  const char* databaseName;  // SQLite file, PostgreSQL database or ODBC string
};

// Holds no state of its own; each TargetCase below becomes one test.
class ResolveTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ResolveTarget, GivesTheDriverSettings) {
  // resolveConnectionTarget is given this explicit list of ODBC driver names, so the SQL Server,
  // Oracle and psqlODBC cases choose from these three.
  const QStringList drivers{QStringLiteral("PostgreSQL Unicode"), QStringLiteral("ODBC Driver 17 for SQL Server"),
                            QStringLiteral("Oracle 21 ODBC driver")};
  db::DbError error;
  const auto t = db::resolveConnectionTarget(QLatin1String(GetParam().connectionString), 15, 30, &error, &drivers);
  // The error text is printed when resolution fails, so a refused string shows why.
  ASSERT_TRUE(t) << error.text().toStdString();
  EXPECT_EQ(t->databaseName, QLatin1String(GetParam().databaseName));
}

// For SQLite, Data Source is a folder and the file is the prefix plus the catalog (or the user)
// plus ".sqlite": "/srv" with "t1_" and QORROOT gives "/srv/t1_QORROOT.sqlite". An empty catalog
// makes Data Source the file itself. PostgreSQL takes the catalog, or the prefixed user
// ("x_QORROOT"). ODBC strings split "/tmp/s:5432" into SERVER and PORT and brace a password
// holding a semicolon. A password "{x}" becomes "{{x}}}", with its closing brace doubled. An
// explicit Driver overrides the list.
INSTANTIATE_TEST_SUITE_P(
    Providers, ResolveTarget,
    ::testing::Values(
        TargetCase{"SqliteCatalogNamesTheFile", "Provider=SQLite;Data Source=/srv/host;Initial Catalog=PLANT1;User ID=QORDBA;",
                   "/srv/host/PLANT1.sqlite"},
        TargetCase{"SqliteUserNamesTheFile", "Provider=sqlite;Data Source=/srv/host;User ID=QORROOT;Password=x;",
                   "/srv/host/QORROOT.sqlite"},
        TargetCase{"SqliteEmptyCatalogMeansDataSourceIsTheFile",
                   "Provider=SQLite;Data Source=/srv/log.sqlite;Initial Catalog=;User ID=sa;", "/srv/log.sqlite"},
        TargetCase{"SqlitePrefix", "Provider=SQLite;Data Source=/srv;Initial Catalog=QORROOT;Database Prefix=t1_;",
                   "/srv/t1_QORROOT.sqlite"},
        TargetCase{"PostgresCatalog", "Provider=PostgreSQL;Data Source=db1,5433;Initial Catalog=PLANT1;User ID=QORDBA;",
                   "PLANT1"},
        TargetCase{"PostgresUserIsDatabaseInOracleGrammar",
                   "Provider=PostgreSQL;Data Source=/run/pg;User ID=QORROOT;Database Prefix=x_;", "x_QORROOT"},
        TargetCase{"PostgresOverOdbc",
                   "Provider=PSQLODBC;Data Source=/tmp/s:5432;Initial Catalog=QORROOT;User ID=QORDBA;Password=\"a;b\";",
                   "DRIVER={PostgreSQL Unicode};SERVER=/tmp/s;PORT=5432;DATABASE=QORROOT;UID=QORDBA;PWD={a;b};"},
        TargetCase{"SqlServer",
                   "Provider=SQLNCLI;Persist Security Info=False;Data Source=HOST\\SQLEXPRESS;Initial Catalog=PLANT1;"
                   "User ID=QORDBA;Password=p w;OLE DB Services =-2;Application Name=30871;Encrypt=yes",
                   "DRIVER={ODBC Driver 17 for SQL Server};SERVER=HOST\\SQLEXPRESS;DATABASE=PLANT1;UID=QORDBA;"
                   "PWD=p w;APP=30871;Encrypt=yes;"},
        TargetCase{"SqlServerExplicitDriver", "Provider=SQLNCLI11;Data Source=H;User ID=sa;Password={x};Driver={FreeTDS}",
                   "DRIVER={FreeTDS};SERVER=H;UID=sa;PWD={{x}}};"},
        TargetCase{"Oracle", "Provider=OraOLEDB.Oracle;Data Source=ZINTRA;User ID=QORROOT;Password=pw;",
                   "DRIVER={Oracle 21 ODBC driver};DBQ=ZINTRA;UID=QORROOT;PWD=pw;"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unknown or missing providers report IM002, a missing data source or database reports 08001, and
// a catalog that would leave the folder reports 42602.
TEST(ResolveTargetErrors, SayWhatIsMissing) {
  struct Case {
    const char* connectionString;
    const char* number;
    const char* mentions;
  };
  // With no ODBC drivers listed, none can be chosen, so the SQL Server case fails with IM002 and a
  // message that mentions ODBC Driver 18 for SQL Server.
  const QStringList none;
  const Case cases[] = {
      {"Provider=Jet;Data Source=x;", "IM002", "Provider 'Jet' is not known"},
      {"Data Source=x;", "IM002", "Provider '' is not known"},
      {"Provider=SQLNCLI;Data Source=H;Initial Catalog=A;", "IM002", "ODBC Driver 18 for SQL Server"},
      {"Provider=SQLite;Data Source=;", "08001", "no Data Source"},
      {"Provider=SQLite;Data Source=/srv;Initial Catalog=../etc/passwd;", "42602", "cannot name a database file"},
      {"Provider=PostgreSQL;Data Source=/tmp;Initial Catalog=;User ID=x;", "08001", "names no database"},
  };
  for (const Case& c : cases) {
    db::DbError error;
    EXPECT_FALSE(db::resolveConnectionTarget(QLatin1String(c.connectionString), 0, 0, &error, &none)) << c.connectionString;
    EXPECT_EQ(error.number, QLatin1String(c.number)) << c.connectionString;
    EXPECT_TRUE(error.description.contains(QLatin1String(c.mentions))) << error.description.toStdString();
  }
}

// The two timeouts become options specific to each driver. SQLite gets only the command timeout,
// in milliseconds (30 becomes 30000), as its busy timeout. PostgreSQL gets connect_timeout=15 and
// keeps 30 as commandTimeoutSeconds, while Application Name and the unknown key sslmode pass
// through as quoted options. ODBC gets both as login and connection attributes.
TEST(ResolveTargetTimeOuts, ReachEveryDriver) {
  const QStringList drivers{QStringLiteral("FreeTDS")};
  db::DbError error;
  // No driver list is passed here, and SQLite and PostgreSQL resolve without one.
  const auto sqlite = db::resolveConnectionTarget(QStringLiteral("Provider=SQLite;Data Source=/x.sqlite;"), 15, 30, &error);
  ASSERT_TRUE(sqlite);
  EXPECT_EQ(sqlite->connectOptions, QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
  const auto pg = db::resolveConnectionTarget(
      QStringLiteral("Provider=PostgreSQL;Data Source=h:5433;Initial Catalog=d;Application Name=30871;sslmode=disable"), 15,
      30, &error);
  ASSERT_TRUE(pg);
  // "h:5433" is split at the colon into host name and port.
  EXPECT_EQ(pg->hostName, QStringLiteral("h"));
  EXPECT_EQ(pg->port, 5433);
  EXPECT_EQ(pg->connectOptions, QStringLiteral("connect_timeout=15;application_name='30871';sslmode='disable'"));
  EXPECT_EQ(pg->commandTimeoutSeconds, 30);
  const auto odbc = db::resolveConnectionTarget(QStringLiteral("Provider=SQLNCLI;Data Source=h;"), 15, 30, &error, &drivers);
  ASSERT_TRUE(odbc);
  EXPECT_EQ(odbc->connectOptions, QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15;SQL_ATTR_CONNECTION_TIMEOUT=30"));
}

}  // namespace
}  // namespace qor
