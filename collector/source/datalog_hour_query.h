#pragma once
// One tag's values of one hour from the datalog, in one query, cut into the hour's one-minute
// windows (hour_windows.h). The query selects the rows of the tag from the start of the hour's
// first window to the end of its last, ordered by DateAndTime and Millitm, so the values of a
// minute come in time order and the result does not depend on the engine's plan; it holds the
// same rows, minute by minute, as one query per minute would.
//
//   SELECT <table>.Val, <DateAndTime as text> FROM <table>, TagTable
//   WHERE <table>.TagIndex = TagTable.TagIndex AND TagTable.TagName = ?
//     AND <table>.DateAndTime >= ? AND <table>.DateAndTime < ?
//   ORDER BY <table>.DateAndTime, <table>.Millitm
//
// The tag name and the dates are bound, never pasted in; the table is one of the two datalog
// tables. DateAndTime is read as text in each engine's own words, so its wall time arrives as
// stored whatever zone the client or the session is in. A row outside the windows asked for
// (the engine compared dates in another zone) fails the read rather than land in a wrong minute.
#include <QString>
#include <QVariant>
#include <vector>

#include "collector/source/hour_windows.h"
#include "foundation/db/db_error.h"
#include "foundation/db/providers.h"

namespace qor::db {
class Connection;
}

namespace qor {

struct MinuteValue {
  int minute = 0;  // 0..59: the window of the hour it belongs to
  QVariant value;  // a number, a text, or null
};

class DatalogHourQuery {
 public:
  explicit DatalogHourQuery(db::Connection& connection) : connection_(connection) {}

  // table: "FloatTable" or "StringTable". An hour without windows reads nothing and succeeds.
  bool read(const QString& table, const QString& tagName, const HourWindows& hour, std::vector<MinuteValue>* values);

  const db::DbError& lastError() const { return error_; }
  // The last statement with its values in place, for log lines.
  const QString& statementForLog() const { return statement_; }

  static QString statementFor(db::Engine engine, const QString& table);

  // Whether the session compares a bound date with a stored one as the same wall time. A session
  // that shifts bound dates into its own zone would read the wrong hours, or none; false (and
  // *error) then, and when the check cannot run.
  static bool comparesDatesAsStored(db::Connection& connection, db::DbError* error);

 private:
  db::Connection& connection_;
  db::DbError error_;
  QString statement_;
};

}  // namespace qor
