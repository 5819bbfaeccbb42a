/*
 * Reads everything variable gathering needs, over the root-schema connection and one connection
 * per facility: the collector row with its time-zone offsets, the facilities with their enabled
 * variable ids, and then each variable's vardesc row as a record. ReadZintra fills the gatherer
 * first, and ReadVariableTable then walks that gatherer facility by facility. A failure in one
 * facility is logged and that facility is skipped, while a failure in a root query ends the step
 * with False.
 */
#include "importer/core/gathering/zintra_gather_reader.h"

#include <QVariantMap>

#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "importer/core/common_type_var.h"
#include "importer/core/common_type_var_rec.h"
#include "importer/core/common_var_gatherer.h"
#include "importer/core/gatherer_rules.h"
#include "common/importer_config_keys.h"
#include "common/value_conversions.h"

namespace qor {
namespace {

const QString kManagerInitFailed = QStringLiteral("Unable to init Zintra Connection Manager");

// The row's columns by name, as VardescRow::FromColumns takes them.
QVariantMap RowColumns(const db::Query& q) {
  // Pairs each column's name with its value in the current row.
  QVariantMap columns;
  for (int i = 0; i < q.columnCount(); ++i) columns.insert(q.columnNames().at(i), q.value(i));
  return columns;
}

std::optional<TimezoneBiasRow> ReadBiasRow(db::Connection& connection, int32_t zoneId, int year) {
  db::Query q(connection);
  if (!q.exec(QStringLiteral("select bias_standard, bias_daylight , start_standard, start_daylight from "
                             "qortimezone_bias where qortimezoneid = ? and yearid = ?"),
              {zoneId, year}) ||
      !q.next()) {
    // A failed query, or no row for the zone and year, leaves the collector offset at 0.
    return std::nullopt;
  }
  return TimezoneBiasRow{q.value(0), q.value(1), q.value(2), q.value(3)};
}

}  // namespace

bool ZintraGatherReader::ReadAboutCollector(CommonVarGatherer& gatherer, int32_t interfaceId,
                                            db::Connection& rootConnection) const {
  db::Query q(rootConnection);
  if (!q.exec(QStringLiteral("Select audituser, audittimestamp, name,description,enabled,override_audituser,"
                             "collector_dateadjust, collector_qortimezoneid from g2_server where interface_id = ?"),
              {interfaceId})) {
    context_.Log(QStringLiteral("ERROR: ReadAboutCollector() ") + q.lastError().text(), 1);
    return false;
  }
  // If there is no g2_server row for the interface, the method fails without writing a log line.
  if (!q.next()) return false;
  // Starting from the gatherer's current facts keeps the fields that ApplyCollectorRow leaves
  // untouched.
  CollectorInfo info = gatherer.collector();
  ApplyCollectorRow(interfaceId,
                    G2ServerRow{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                                q.value(7)},
                    info);
  // A single reading of now serves both offsets and the bias row's year, so all three agree at a
  // year boundary.
  const DateTime now = context_.Now();
  info.InterfaceTimezoneOffset = InterfaceTimezoneOffsetMinutes(now);
  info.CollectorTimezoneOffset =
      CollectorTimezoneOffsetMinutes(ReadBiasRow(rootConnection, info.CollectorTimeZoneID, now.year()), now);
  gatherer.SetCollectorInfo(info);
  return true;
}

bool ZintraGatherReader::ReadZintra(CommonVarGatherer& gatherer, int32_t interfaceId,
                                    db::Connection& rootConnection) const {
  // The facility names are rebuilt from scratch on every call.
  gatherer.FacilID2FacilNameHash.RemoveAll();
  const FacilityLimit limit(context_.Option(ImporterKeys::kLimitFacility));
  db::Query q(rootConnection);
  bool ok = false;
  if (limit.isSet()) {
    context_.Log(limit.LimitingLine(), 1);
    // The limit is already trimmed and upper case, so it compares directly with upper(filename).
    ok = q.exec(QStringLiteral("Select upper(filename),name from Facility where upper(filename) = ? "
                               "order by upper(filename)"),
                {limit.facility()});
  } else {
    ok = q.exec(QStringLiteral("Select upper(filename),name from Facility order by upper(filename)"));
  }
  if (!ok) {
    context_.Log(QStringLiteral("ERROR: ReadZintra() ") + q.lastError().text(), 1);
    return false;
  }
  try {
    while (q.next()) {
      const QString facility = NormalizeFacilityId(TextOf(q.value(0)));
      // A facility whose filename is blank is skipped entirely.
      if (facility.isEmpty()) continue;
      GatherFacilityVariables(gatherer, facility, interfaceId);
      // The facility is named in the hash even when its connection or variable query failed,
      // because GatherFacilityVariables only logs those failures.
      gatherer.FacilID2FacilNameHash.Add(facility, TextOf(q.value(1)));
    }
  } catch (const QorError& e) {
    // A QorError raised while gathering or adding ends the whole read with False.
    context_.Log(QStringLiteral("ERROR: ReadZintra() ") + e.text(), 1);
    return false;
  }
  return true;
}

std::unique_ptr<db::Connection> ZintraGatherReader::OpenFacility(const QString& facilityId) const {
  std::unique_ptr<db::Connection> connection = context_.PrepareFacilityConnection(facilityId);
  if (!connection) {
    // When no connection could be prepared, this is reported through Warn, while an open failure
    // only goes to the log. Callers skip the facility in either case.
    context_.Warn(kManagerInitFailed);
    return nullptr;
  }
  if (!connection->open()) {
    context_.Log(QStringLiteral("Unable to read the variables of facility ") + facilityId + QStringLiteral(": ") +
                     connection->lastError().text(),
                 1);
    return nullptr;
  }
  return connection;
}

void ZintraGatherReader::GatherFacilityVariables(CommonVarGatherer& gatherer, const QString& facilityId,
                                                 int32_t interfaceId) const {
  const std::unique_ptr<db::Connection> connection = OpenFacility(facilityId);
  if (!connection) return;
  db::Query q(*connection);
  // Only variables linked to this interface with G2_Enabled equal to -1 are gathered, in varid
  // order.
  if (!q.exec(QStringLiteral("Select Varid from Vardesc where G2_Interface_ID = ? and G2_Enabled = -1 order by varid"),
              {interfaceId})) {
    context_.Log(QStringLiteral("Unable to read the variables of facility ") + facilityId + QStringLiteral(": ") +
                     q.lastError().text(),
                 1);
    return;
  }
  while (q.next()) {
    const std::optional<double> id = NumberOf(q.value(0));
    const std::optional<int32_t> varId = id ? ToInt32(*id) : std::nullopt;
    // Ids that are not numbers, or that ToInt32 cannot convert, are dropped without a log line.
    if (varId) gatherer.ADHOCAddVariable(facilityId, *varId);
  }
  connection->close();
}

bool ZintraGatherReader::ReadVariableTable(CommonTypeVar& table, const CommonVarGatherer& gatherer) const {
  try {
    // The table is sized for the gathered total before any record is added. A QorError at this
    // point is logged at level 0 and ends the method with False.
    table.Reset(gatherer.TotalVariable());
  } catch (const QorError& e) {
    context_.Log(QStringLiteral("ERROR: ReadZintra() ") + e.text(), 0);
    return false;
  }
  // The caller's cursor stays where it is: the walk runs on a copy.
  CommonVarGatherer walk = gatherer;
  for (walk.MoveFirst(); !walk.EOF_Facility(); walk.MoveNext_Facility()) {
    const QString facility = walk.Current_Facility();
    const std::unique_ptr<db::Connection> connection = OpenFacility(facility);
    // A facility that cannot be opened adds no records, and the method still returns True.
    if (!connection) continue;
    for (; !walk.EOF_Variable(); walk.MoveNext_Variable()) {
      ExpandVaridToRecord(table, facility, walk.Current_Variable(), *connection);
    }
    connection->close();
  }
  return true;
}

void ZintraGatherReader::ExpandVaridToRecord(CommonTypeVar& table, const QString& facilityId, int32_t variableId,
                                             db::Connection& facilityConnection) const {
  // A record already present for this facility and varid is kept and not read again.
  if (table.HasRecord(facilityId, variableId)) return;
  db::Query q(facilityConnection);
  if (!q.exec(QStringLiteral("select ") + VardescRow::ColumnNames().join(QLatin1Char(',')) +
                  QStringLiteral(" from vardesc where varid = ?"),
              {variableId})) {
    context_.Log(QStringLiteral("Error in Sub ExpandVaridToRecord(VarId = %1): Error %2  %3")
                     .arg(variableId)
                     .arg(q.lastError().number, q.lastError().description),
                 0);
    return;
  }
  // A varid with no vardesc row adds nothing and logs nothing.
  if (!q.next()) return;
  QString errorLine;
  const std::optional<CommonTypeVarRec> record =
      CommonTypeVarRec::FromVardescRow(facilityId, VardescRow::FromColumns(RowColumns(q)), &errorLine);
  if (!record) {
    context_.Log(errorLine, 0);
    return;
  }
  // Date warnings are logged but do not stop the record from being added.
  for (const QString& warning : record->dateWarnings()) context_.Log(warning, 0);
  table.AddRecord(facilityId, variableId, *record);
}

}  // namespace qor
