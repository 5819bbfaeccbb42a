#pragma once
// The collaborators of one import as the import driver sees them. The driver talks only to these
// small interfaces, so the same loop runs against the real source adapter, facility writer, last
// runs and host reads (the "real_*" adapters beside this file) and, in unit tests, against fakes
// that fail on purpose.
//   ImportSource        the source adapter (CustomSource): one query at a time, optional cache fill
//   FacilityWriterPort  the facility writer (CommonFacilityWriter): one value per call, outcome getters
//   LastRunPort         the last runs and lock dates of the gathered facilities (CommonLastRun)
//   ImportHost          the host reads of the import front and the factories of the three above
// All of them run on the importer's single thread.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/core/date_time.h"
#include "importer/source/stats/source_value.h"

namespace qor {

class CommonVarGatherer;
class CommonTypeVar;

namespace db {
class Connection;
}

class ImportSource {
 public:
  virtual ~ImportSource() = default;
  virtual void setStartDate(const DateTime& value) = 0;
  virtual void setEndDate(const DateTime& value) = 0;
  virtual void setSourceTag(const QString& value) = 0;
  virtual void setSourceStatistic(const QString& value) = 0;
  virtual void setFilterTag(const QString& value) = 0;
  virtual void setFilterOp(const QString& value) = 0;
  virtual void setFilterValue(double value) = 0;
  virtual void setHighRangeFilter(const SourceValue& value) = 0;
  virtual void setLowRangeFilter(const SourceValue& value) = 0;
  virtual void setDeadBand(const SourceValue& value) = 0;

  virtual void PrepareForNextFacility(double collectorOffset, double facilityOffset, double interfaceOffset) = 0;
  virtual void PrepareForNextVariable() = 0;
  virtual bool Validate() = 0;
  // Fills the cache for StartDate..EndDate; the result says whether it was filled.
  virtual bool CacheFill(bool* executionError) = 0;
  // The statistic of the current window; missing when there is none.
  virtual SourceValue GetDoubleResult(bool* executionError) = 0;
  virtual SourceValue GetTextResult(bool* executionError) = 0;
  virtual QString LogCustomSourceQuery() const = 0;
  virtual void DestroyConnection() = 0;
  // True while no result was computed since the last PrepareForNextFacility.
  virtual bool HoldLastRunDate() const = 0;
};

class FacilityWriterPort {
 public:
  virtual ~FacilityWriterPort() = default;
  virtual void setFacilID(const QString& value) = 0;
  virtual void setLockDate(const DateTime& value) = 0;
  virtual void setTestMode(bool value) = 0;
  // False: the host could not be reached or the store failed (the driver retries).
  virtual bool WriteToZintra(const QString& varType, int32_t varId, const DateTime& dateStamp, double curValue,
                             const QString& textValue, int32_t approvalLevel) = 0;
  virtual void DestroyConnection() = 0;
  // Makes every value reported as written durable; False like a failed write (the driver
  // retries after DestroyConnection).
  virtual bool CommitWrites() = 0;
  virtual DateTime PerfromedWriteDateStamp() const = 0;
  virtual bool PerfromedLogicalWrite() const = 0;
  virtual bool PerfromedPhysicalWrite() const = 0;
  virtual bool ApprovalLevelDisabledWrite() const = 0;
};

class LastRunPort {
 public:
  virtual ~LastRunPort() = default;
  virtual void setDefaultStart(const DateTime& value) = 0;
  virtual void setDefaultEnd(const DateTime& value) = 0;
  virtual DateTime StartDate(const QString& facilityId) = 0;
  virtual DateTime EndDate(const QString& facilityId) = 0;
  virtual DateTime LockDate(const QString& facilityId) = 0;
  virtual bool ViolatesLockDate(const QString& facilityId) = 0;
  // Why the facility's lock date is unknown ("its Lock Date ..."); empty when it was read.
  virtual QString LockDateProblem(const QString& facilityId) = 0;
  virtual bool PersistLastRunDate(int32_t collectorId, const QString& facilityId, const DateTime& date) = 0;
};

// The host side of the import front (gathering) and the factories of one import's collaborators.
class ImportHost {
 public:
  enum class ConnectResult { Ok, ManagerInitFailed, ConnectFailed };

  virtual ~ImportHost() = default;
  // Opens the root-schema connection used while gathering; errorText gets the reason of a
  // failed connect.
  virtual ConnectResult OpenRoot(QString* errorText) = 0;
  // The open root-schema connection (nullptr when none), for the super-user login.
  virtual db::Connection* RootConnection() = 0;
  virtual void CloseRoot() = 0;
  // Reads the collector row and the time-zone offsets into the gatherer.
  virtual bool ReadAboutCollector(int32_t interfaceId, CommonVarGatherer& gatherer) = 0;
  // Gathers the facilities and their variables linked to the collector.
  virtual bool ReadZintra(int32_t interfaceId, CommonVarGatherer& gatherer) = 0;
  // Reads the stored last runs of the collector into lastRuns (a service-like one reads them).
  virtual bool ReadLastRuns(int32_t collectorId, LastRunPort& lastRuns) = 0;
  // Reads the lock dates of the facilities joined with "~".
  virtual bool ReadLockDates(const QString& facilityList, LastRunPort& lastRuns) = 0;
  // Builds the variable records of every gathered variable.
  virtual bool ReadVariableTable(const CommonVarGatherer& gatherer, CommonTypeVar& table) = 0;
  // g2_server.lu_version of the collector, read on a root-schema connection of its own;
  // *version stays nullopt when there is no row or the query fails.
  virtual ConnectResult CollectorVersion(int32_t interfaceId, std::optional<QString>* version,
                                         QString* errorText) = 0;

  // serviceLike: stored last runs are read and the range starts from them (service mode).
  virtual std::unique_ptr<LastRunPort> NewLastRuns(bool serviceLike) = 0;
  virtual std::unique_ptr<FacilityWriterPort> NewFacilityWriter() = 0;
  virtual std::unique_ptr<ImportSource> NewSource() = 0;
};

}  // namespace qor
