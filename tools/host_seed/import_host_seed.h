#pragma once
// ImportHostSeed: fills a freshly provisioned host (db::HostProvisioner) with what one collector's
// imports need: the collector's g2_server row and its time-zone bias, the facilities' names and
// lock dates, their Vardesc rows, and values already in the value tables. Used by the end-to-end
// tests, the demo and the import benchmark; every value goes in as a bound parameter.
//
//   ImportHostSeed seed(rootConnection);
//   seed.SeedCollector(collector);
//   seed.SeedFacility(facilityConnection, facility);
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "foundation/core/date_time.h"
#include "foundation/db/db_error.h"

namespace qor {

namespace db {
class Connection;
}

struct SeedTimezoneBias {
  int32_t year = 0;
  int32_t biasStandard = 0;  // minutes west of UTC (UTC-5: 300)
  std::optional<int32_t> biasDaylight;
  std::optional<DateTime> startStandard;
  std::optional<DateTime> startDaylight;
};

struct SeedCollector {
  int32_t interfaceId = 0;
  QString name;
  QString description;
  bool enabled = true;
  QString overrideAuditUser;  // the write-as user; empty: none
  QString auditUser;          // who last changed the row
  std::optional<DateTime> auditTimestamp;
  int32_t timeZoneId = 0;
  QList<SeedTimezoneBias> biases;  // rows of qortimezone_bias for timeZoneId
  QString luVersion;
};

// One Vardesc row; a null QVariant stores NULL.
struct SeedVariable {
  int32_t varid = 0;
  int32_t varnum = 0;
  QString name;
  QString vartype;
  QString units;
  QVariant decplaces;
  QString scadatag;
  QString statistic;
  QVariant scalefactor;
  QVariant approval;  // SOURCE_CNN_APPROVAL
  QVariant deadband, filtertag, filterop, filterval, highrange, lowrange;
  QVariant interfacetype;
  std::optional<DateTime> starttime, stoptime;  // times of day on the zero date
  int32_t interfaceId = 0;
  bool enabled = true;
};

// A value already in the host (DATATBL for a daily table, else DATADD + suffix).
struct SeedValue {
  QString table;  // "DATATBL", "DATADDH", ...
  int32_t varid = 0;
  DateTime datestamp;
  std::optional<double> value;
  QString text;
  int32_t status = 0;
};

struct SeedFacility {
  QString id;  // as listed in Facility.filename (upper case)
  QString name;
  std::optional<DateTime> lockDate;  // Settings 'LockDate'; none: no row
  QList<SeedVariable> variables;
  QList<SeedValue> values;
};

class ImportHostSeed {
 public:
  // Time of day on the zero date, the way the host stores STARTTIME and STOPTIME.
  static DateTime TimeOfDay(int hour, int minute, int second = 0);

  // On the root-schema connection: the collector row (replacing one with its id) and its biases.
  static bool SeedCollector(db::Connection& root, const SeedCollector& collector, db::DbError* error);
  // On the root-schema connection: the facility's name in Facility.
  static bool NameFacility(db::Connection& root, const SeedFacility& facility, db::DbError* error);
  // On the facility's connection: the lock date, the variables and the values.
  static bool SeedFacility(db::Connection& facilityConnection, const SeedFacility& facility, db::DbError* error);
};

}  // namespace qor
