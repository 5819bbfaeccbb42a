// SQL text the layer handles itself: scripts split into statements, statements rendered with
// their values for log lines, and names checked before they are pasted into a statement.
#include <gtest/gtest.h>

#include "foundation/db/identifiers.h"
#include "foundation/db/sql_dialect.h"
#include "foundation/db/sql_script.h"
#include "foundation/db/sql_values.h"

namespace qor::db {
namespace {

// Five statements are expected. Semicolons inside the line comment, the quoted default, the block
// comment, the doubled-quote string and the dollar-quoted bodies must not split. The run ";;  "
// gives no empty statement, and the last statement counts without a closing semicolon. The
// comments that come before a statement are not kept in it.
TEST(SqlScript, SplitsOnlyAtSemicolonsOutsideQuotesCommentsAndBodies) {
  const QString script = QStringLiteral(
      "-- a comment; not a statement\n"
      "CREATE TABLE a (x text DEFAULT 'a;b');\n"
      "/* block; comment */ INSERT INTO \"USER\" VALUES ('it''s; fine');\n"
      "CREATE FUNCTION f() RETURNS void LANGUAGE sql AS $$ SELECT 1; SELECT 2 $$;\n"
      "DO $outer$ BEGIN EXECUTE format($i$ SELECT %1$I; $i$, 'x'); END $outer$;\n"
      ";;  \n"
      "SELECT 3");
  const QStringList statements = splitSqlScript(script);
  ASSERT_EQ(statements.size(), 5) << statements.join(QStringLiteral("|")).toStdString();
  EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE a (x text DEFAULT 'a;b')"));
  EXPECT_EQ(statements[1], QStringLiteral("INSERT INTO \"USER\" VALUES ('it''s; fine')"));
  EXPECT_EQ(statements[2], QStringLiteral("CREATE FUNCTION f() RETURNS void LANGUAGE sql AS $$ SELECT 1; SELECT 2 $$"));
  // Only the end is checked. It shows that the inner $i$ body did not end the $outer$ body early.
  EXPECT_TRUE(statements[3].endsWith(QLatin1String("END $outer$")));
  EXPECT_EQ(statements[4], QStringLiteral("SELECT 3"));
}

// The '?' inside quotes is left alone. Each quote inside the string is doubled, so the injection
// text stays a single literal. A null QString becomes NULL, the double becomes 2.5 and the date
// becomes quoted SQL text, one value per placeholder in order.
TEST(RenderStatement, PutsEachValueInPlaceAsALiteral) {
  const QVariantList values{QStringLiteral("x' OR '1'='1"), 7, QVariant(QMetaType(QMetaType::QString)), 2.5,
                            dateValue(DateTime::of(2024, 1, 31, 13, 5))};
  EXPECT_EQ(renderStatement(QStringLiteral("SELECT '?' FROM t WHERE a = ? AND b = ? AND c = ? AND d = ? AND e >= ?"), values),
            QStringLiteral("SELECT '?' FROM t WHERE a = 'x'' OR ''1''=''1' AND b = 7 AND c = NULL AND d = 2.5 AND "
                           "e >= '2024-01-31 13:05:00'"));
}

TEST(BindValues, DatesKeepTheirPartsOnEveryDriver) {
  const QVariant date = dateValue(DateTime::of(2024, 3, 10, 2, 30));  // inside a daylight-saving gap in many zones
  // SQLite and Qt's PostgreSQL driver take text: no zone for any driver or server to apply.
  for (const char* provider : {"SQLite", "PostgreSQL"}) {
    // Text binding gives a string with no zone attached, so neither driver nor server can apply
    // one. The gap time 02:30 is kept as written.
    EXPECT_EQ(toBindValue(date, dateBindingOf(*findProvider(QLatin1String(provider)))),
              QVariant(QStringLiteral("2024-03-10 02:30:00"))) << provider;
  }
  // ODBC binds the parts of a QDateTime as they stand.
  for (const char* provider : {"PSQLODBC", "SQLNCLI", "OraOLEDB.Oracle"}) {
    const QDateTime bound = toBindValue(date, dateBindingOf(*findProvider(QLatin1String(provider)))).toDateTime();
    EXPECT_EQ(bound.date(), QDate(2024, 3, 10)) << provider;
    EXPECT_EQ(bound.time(), QTime(2, 30)) << provider;
  }
  // Parts, not instants: a local QDateTime means the wall-clock time it shows; seconds' fractions go.
  const QDateTime local(QDate(2024, 7, 1), QTime(23, 59, 58, 900), Qt::LocalTime);
  EXPECT_EQ(toBindValue(local, DateBinding::Text), QVariant(QStringLiteral("2024-07-01 23:59:58")));
  // A bare QDate binds as that day's midnight. The leap day shows that the date parts are kept
  // unchanged.
  EXPECT_EQ(toBindValue(QDate(2024, 2, 29), DateBinding::Text), QVariant(QStringLiteral("2024-02-29 00:00:00")));
  EXPECT_EQ(toDateTime(QStringLiteral("2024-03-10 02:30:00.000")), DateTime::of(2024, 3, 10, 2, 30));
  // A null QDateTime gives an empty result, not a date.
  EXPECT_FALSE(toDateTime(QVariant(QMetaType(QMetaType::QDateTime))));
  EXPECT_TRUE(toBindValue(nullDate(), DateBinding::Text).isNull());
  EXPECT_TRUE(toBindValue(nullDate(), DateBinding::Parts).isNull());
}

TEST(Identifiers, OnlyPlainNamesPass) {
  // A two-part schema-qualified name, a quoted name, and $ and # inside a name all pass.
  for (const char* good : {"FloatTable", "dbo.FloatTable", "\"USER\"", "g2_server_run", "DATADD5", "x$y#"}) {
    EXPECT_TRUE(isSafeIdentifier(QLatin1String(good))) << good;
  }
  // Rejected: the empty name, a leading digit, a space or semicolon, a comment marker, a quote
  // inside a quoted name, four dotted parts, and bracket quoting.
  for (const char* bad : {"", "1abc", "a b", "a;b", "t; DROP TABLE x", "\"a\"b\"", "a--", "a.b.c.d", "[FloatTable]"}) {
    EXPECT_FALSE(isSafeIdentifier(QLatin1String(bad))) << bad;
  }
}

TEST(SelectFirstRow, SpeaksEachEnginesWords) {
  EXPECT_EQ(selectFirstRow(Engine::SqlServer, QStringLiteral("*"), QStringLiteral("T")), QStringLiteral("SELECT TOP 1 * FROM T"));
  EXPECT_EQ(selectFirstRow(Engine::SQLite, QStringLiteral("a"), QStringLiteral("T"), QStringLiteral("b = ?")),
            QStringLiteral("SELECT a FROM T WHERE b = ? LIMIT 1"));
  // The condition is put in parentheses because AND binds tighter than OR. Without them, "b = ? OR
  // c = ? AND ROWNUM <= 1" would limit only the c branch.
  EXPECT_EQ(selectFirstRow(Engine::Oracle, QStringLiteral("a"), QStringLiteral("T"), QStringLiteral("b = ? OR c = ?")),
            QStringLiteral("SELECT a FROM T WHERE (b = ? OR c = ?) AND ROWNUM <= 1"));
  EXPECT_EQ(selectFirstRow(Engine::Oracle, QStringLiteral("*"), QStringLiteral("T")), QStringLiteral("SELECT * FROM T WHERE ROWNUM <= 1"));
}

}  // namespace
}  // namespace qor::db
