/*
 * Implements the gathering rules that need no database: turning a g2_server row into collector
 * facts, computing this computer's offset and the collector zone's offset in minutes, and matching
 * facilities against the configured limit.
 */
#include "importer/core/gatherer_rules.h"

#include "common/value_conversions.h"

namespace qor {

void ApplyCollectorRow(int32_t interfaceId, const G2ServerRow& row, CollectorInfo& info) {
  info.CollectorName = TextOf(row.name).trimmed();
  info.CollectorDescription = TextOf(row.description).trimmed();
  const auto enabled = NumberOf(row.enabled);
  info.CollectorEnabled = enabled && *enabled != 0.0;
  info.CollectorWriteAsUser = TextOf(row.override_audituser).trimmed();
  info.CollectorChangedAuditUSer = TextOf(row.audituser).trimmed();
  info.CollectorChangedTimeStamp = DateOf(row.audittimestamp).value_or(DateTime());
  info.CollectorID = interfaceId;
  const auto zone = NumberOf(row.collector_qortimezoneid);
  // A zone id that is not a number, or that ToInt32 cannot convert, falls back to 0.
  info.CollectorTimeZoneID = zone ? ToInt32(*zone).value_or(0) : 0;
  info.CollectorDateAdjust = NumberOf(row.collector_dateadjust).value_or(0.0);
}

double InterfaceTimezoneOffsetMinutes(const DateTime& nowLocal) {
  // secondsTo counts from the UTC reading to the local one. At 10:00 local in UTC-5 the UTC
  // reading is 15:00, which gives -18000 seconds and so -300 minutes.
  return static_cast<double>(nowLocal.localToUtc().secondsTo(nowLocal)) / 60.0;
}

double CollectorTimezoneOffsetMinutes(const std::optional<TimezoneBiasRow>& row, const DateTime& nowLocal) {
  if (!row) return 0.0;
  const auto standard = NumberOf(row->bias_standard);
  if (!standard) return 0.0;
  // A null or blank daylight start means the standard bias alone applies, so a bias_standard of
  // 300 gives -300.
  if (row->start_daylight.isNull() || TextOf(row->start_daylight).trimmed().isEmpty()) return -*standard;
  const auto daylight = NumberOf(row->bias_daylight);
  const auto daylightStart = DateOf(row->start_daylight);
  const auto standardStart = DateOf(row->start_standard);
  if (!daylight || !daylightStart || !standardStart) return 0.0;
  // Wrapping example: with daylight from October to April, any time on or after the October start
  // or before the April start counts as daylight.
  const bool inDaylight = *daylightStart <= *standardStart
                              ? nowLocal >= *daylightStart && nowLocal < *standardStart
                              : nowLocal >= *daylightStart || nowLocal < *standardStart;
  return inDaylight ? -*daylight : -*standard;
}

QString NormalizeFacilityId(const QString& id) { return id.trimmed().toUpper(); }

QString FacilityLimit::LimitingLine() const {
  return QStringLiteral("Limiting gathering variables to facility: ") + facility_;
}

bool FacilityLimit::Admits(const QString& facilityId) const {
  return !isSet() || NormalizeFacilityId(facilityId) == facility_;
}

}  // namespace qor
