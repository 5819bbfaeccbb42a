/*
 * Prints a table of what the host stores for one collector's variables. The root schema's facility
 * list names each facility. FacilityRows reads that facility's variables of the collector and, for
 * each one, a row count, time span, value range and latest value from its host table. PrintAligned
 * then pads every column to its widest cell. A failed query stops the report before anything is
 * printed.
 */
#include "tools/demo_data/demo_report.h"

#include <QList>
#include <QStringList>
#include <algorithm>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "common/var_type_functions.h"
#include "tools/demo_data/demo_plant.h"

namespace qor::demo {
namespace {

// Keeps the first 16 characters, which drops the seconds from a "YYYY-MM-DD HH:MM:SS" text.
QString Minutes(const QVariant& stamp) { return stamp.toString().left(16); }

// Eight significant digits: 123.456789012 prints as 123.45679, and a null such as min over no rows
// prints "-".
QString Number(const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'g', 8); }

void PrintAligned(QTextStream& out, const QList<QStringList>& rows) {
  QList<qsizetype> widths;
  for (const QStringList& row : rows) {
    // Rows may differ in length, so widths grows to the longest row seen.
    widths.resize(std::max(widths.size(), row.size()));
    for (qsizetype c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const QStringList& row : rows) {
    QString line;
    // Two spaces beyond the widest cell separate the columns; trimmed drops the trailing padding
    // of the last cell.
    for (qsizetype c = 0; c < row.size(); ++c) line += row[c].leftJustified(widths[c] + 2);
    out << line.trimmed() << Qt::endl;
  }
}

// One row per variable of the facility.
bool FacilityRows(const QString& hostFolder, const QString& facility, int32_t collectorId, QList<QStringList>* rows,
                  QString* error) {
  db::Connection c(EmbeddedConnectionString(hostFolder, facility));
  db::Query vars(c);
  if (!c.open() || !vars.exec(QStringLiteral("select varid, name, vartype, statistic from Vardesc "
                                             "where G2_Interface_ID = ? order by varid"),
                              {collectorId})) {
    *error = (c.isOpen() ? vars.lastError() : c.lastError()).text();
    return false;
  }
  while (vars.next()) {
    const QString type = vars.value(2).toString();
    const QString table = VarHostTable(type);  // from the fixed table list, safe to put in the statement
    const QVariant varid = vars.value(0);
    db::Query summary(c);
    db::Query last(c);
    if (!summary.exec(QStringLiteral("select count(*), min(DATESTAMP), max(DATESTAMP), min(CURVALUE), max(CURVALUE) "
                                     "from %1 where VARID = ?").arg(table),
                      {varid}) ||
        !last.exec(QStringLiteral("select CURVALUE, TEXTVALUE from %1 where VARID = ? order by DATESTAMP desc limit 1")
                       .arg(table),
                   {varid})) {
      *error = (summary.lastError().isSet() ? summary.lastError() : last.lastError()).text();
      return false;
    }
    // An aggregate select returns one row even when no row matches: the count is then 0 and min
    // and max are null, printed as "-" by Number.
    summary.next();
    // Text variables keep their value in TEXTVALUE, so their numeric min and max are shown as "-".
    const bool text = IsTextType(type);
    QString lastValue = QStringLiteral("-");
    // With no stored rows, the last value stays "-".
    if (last.next()) lastValue = text ? last.value(1).toString() : Number(last.value(0));
    rows->append({facility, varid.toString(), vars.value(1).toString(), type, vars.value(3).toString(),
                  summary.value(0).toString(), Minutes(summary.value(1)), Minutes(summary.value(2)),
                  text ? QStringLiteral("-") : Number(summary.value(3)), text ? QStringLiteral("-") : Number(summary.value(4)),
                  lastValue});
  }
  return true;
}

}  // namespace

bool PrintStoredValues(const QString& hostFolder, int32_t collectorId, QTextStream& out, QString* error) {
  db::Connection root(EmbeddedConnectionString(hostFolder, QStringLiteral("QORROOT")));
  db::Query facilities(root);
  // upper(filename) is used directly as the schema name for each facility's connection.
  if (!root.open() || !facilities.exec(QStringLiteral("select upper(filename) from Facility order by upper(filename)"))) {
    *error = (root.isOpen() ? facilities.lastError() : root.lastError()).text();
    return false;
  }
  QList<QStringList> rows{{QStringLiteral("Facility"), QStringLiteral("Var"), QStringLiteral("Name"),
                           QStringLiteral("Type"), QStringLiteral("Statistic"), QStringLiteral("Rows"),
                           QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Min"), QStringLiteral("Max"),
                           QStringLiteral("Last value")}};
  while (facilities.next()) {
    // A failing facility ends the report; the header and the earlier rows are not printed.
    if (!FacilityRows(hostFolder, facilities.value(0).toString(), collectorId, &rows, error)) return false;
  }
  PrintAligned(out, rows);
  return true;
}

}  // namespace qor::demo
