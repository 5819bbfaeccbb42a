#pragma once
// The rules of variable gathering that need no database: the collector row's conversions, the
// time-zone offsets used for date arithmetic, and the facility limit of OPTIONS\NOIU\LIMITFACILITY.
// The database side reads the rows and hands their column values over as they came.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "foundation/core/date_time.h"

namespace qor {

// The collector's facts from its g2_server row (all texts trimmed).
struct CollectorInfo {
  int32_t CollectorID = 0;  // the interface id once the row has been read; 0 before
  QString CollectorName;
  QString CollectorDescription;
  bool CollectorEnabled = false;
  QString CollectorWriteAsUser;       // override_audituser: the user written into audit columns
  QString CollectorChangedAuditUSer;  // audituser: who last changed the row
  DateTime CollectorChangedTimeStamp; // audittimestamp; the zero date when null or not a date
  int32_t CollectorTimeZoneID = 0;
  double CollectorDateAdjust = 0.0;      // carried, not used by the import
  double CollectorTimezoneOffset = 0.0;  // minutes, positive east of UTC
  double InterfaceTimezoneOffset = 0.0;  // minutes, this computer's zone now
};

// The g2_server columns used, as the database returned them.
struct G2ServerRow {
  QVariant audituser, audittimestamp, name, description, enabled, override_audituser, collector_dateadjust,
      collector_qortimezoneid;
};

// A row of qortimezone_bias for the collector's zone and the current year.
struct TimezoneBiasRow {
  QVariant bias_standard, bias_daylight, start_standard, start_daylight;
};

// Fills the row's facts into info and then sets CollectorID (offsets are left alone). The host's
// flag "enabled" is true for any non-zero number; null or text that is no number counts as
// disabled.
void ApplyCollectorRow(int32_t interfaceId, const G2ServerRow& row, CollectorInfo& info);

// This computer's zone: local minus UTC at the given local time, in minutes (daylight saving
// included; UTC-5 in winter gives -300).
double InterfaceTimezoneOffsetMinutes(const DateTime& nowLocal);

// The collector zone's offset at nowLocal: no row 0; no daylight start -bias_standard; otherwise
// -bias_daylight inside the daylight period and -bias_standard outside it. The daylight period
// runs from start_daylight to start_standard; when start_daylight comes later in the year (zones
// south of the equator) it wraps over the new year. A bias that is not a number, or a start that
// is not a date, gives 0.
double CollectorTimezoneOffsetMinutes(const std::optional<TimezoneBiasRow>& row, const DateTime& nowLocal);

// A facility id as the gatherer keys it: trimmed, upper case.
QString NormalizeFacilityId(const QString& id);

// OPTIONS\NOIU\LIMITFACILITY: the one facility gathering is limited to (trimmed, upper case), or
// empty when every facility is gathered.
class FacilityLimit {
 public:
  explicit FacilityLimit(const QString& configValue) : facility_(NormalizeFacilityId(configValue)) {}
  bool isSet() const { return !facility_.isEmpty(); }
  QString facility() const { return facility_; }
  // "Limiting gathering variables to facility: " + the facility (level 1 when set).
  QString LimitingLine() const;
  // Whether a facility (given as stored, e.g. Facility.filename) is gathered.
  bool Admits(const QString& facilityId) const;

 private:
  QString facility_;
};

}  // namespace qor
