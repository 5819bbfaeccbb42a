/*
 * Implements the import's host side by handing each request to concrete host classes: a shared
 * root connection for the gathering reads, and new last-run, facility-writer and source objects
 * wrapped in port adapters. OpenRoot must succeed before ReadAboutCollector, ReadZintra or
 * ReadLastRuns, which answer false while root_ is null; CloseRoot drops it. CollectorVersion opens
 * its own connection and leaves root_ alone. ReadLastRuns and ReadLockDates only work on ports
 * this class created, because they reach the CommonLastRun behind the adapter through a
 * dynamic_cast.
 */
#include "importer/core/driver/host_import_backend.h"

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "importer/core/driver/custom_source_port.h"
#include "importer/core/lastrun/common_last_run.h"
#include "importer/target/common_facility_writer.h"
#include "importer/target/connection/connection_manager.h"

namespace qor {

namespace {

// Forwards the LastRunPort calls to one CommonLastRun built from the given context. lastRun()
// exposes it so the backend can fill it from the root connection.
class LastRunAdapter final : public LastRunPort {
 public:
  explicit LastRunAdapter(HostContext context) : lastRun_(std::move(context)) {}
  void setDefaultStart(const DateTime& value) override { lastRun_.setDefaultStart(value); }
  void setDefaultEnd(const DateTime& value) override { lastRun_.setDefaultEnd(value); }
  DateTime StartDate(const QString& facility) override { return lastRun_.StartDate(facility); }
  DateTime EndDate(const QString& facility) override { return lastRun_.EndDate(facility); }
  DateTime LockDate(const QString& facility) override { return lastRun_.LockDate(facility); }
  // This is not part of the port and maps to ReadZintraFacilLockDates. Only the backend reaches
  // it, after the dynamic_cast in ReadLockDates.
  bool ReadLockDates(const QString& facilityList) { return lastRun_.ReadZintraFacilLockDates(facilityList); }
  bool ViolatesLockDate(const QString& facility) override { return lastRun_.ViolatesLockDate(facility); }
  QString LockDateProblem(const QString& facility) override { return lastRun_.LockDateProblem(facility); }
  bool PersistLastRunDate(int32_t collectorId, const QString& facility, const DateTime& date) override {
    return lastRun_.PersistLastRunDate(collectorId, facility, date);
  }
  CommonLastRun& lastRun() { return lastRun_; }

 private:
  CommonLastRun lastRun_;
};

// Forwards to a CommonFacilityWriter and keeps its own copy of the context, so it can log the
// writer's last error whenever a write or commit answers false.
class FacilityWriterAdapter final : public FacilityWriterPort {
 public:
  // context_ is declared before writer_, so it copies the context before writer_ takes it by move.
  // Reordering the members would hand context_ a moved-from value.
  explicit FacilityWriterAdapter(HostContext context) : context_(context), writer_(std::move(context)) {}
  void setFacilID(const QString& value) override { writer_.setFacilID(value); }
  void setLockDate(const DateTime& value) override { writer_.setLockDate(value); }
  void setTestMode(bool value) override { writer_.setTestMode(value); }
  bool WriteToZintra(const QString& varType, int32_t varId, const DateTime& dateStamp, double curValue,
                     const QString& textValue, int32_t approvalLevel) override {
    // The failure is still reported as false to the caller; LogFailure only adds a level-1
    // activity line.
    if (writer_.WriteToZintra(varType, varId, dateStamp, curValue, textValue, approvalLevel)) return true;
    LogFailure();
    return false;
  }
  void DestroyConnection() override { writer_.DestroyConnection(); }
  bool CommitWrites() override {
    if (writer_.CommitWrites()) return true;
    LogFailure();
    return false;
  }
  DateTime PerfromedWriteDateStamp() const override { return writer_.PerfromedWriteDateStamp(); }
  bool PerfromedLogicalWrite() const override { return writer_.PerfromedLogicalWrite(); }
  bool PerfromedPhysicalWrite() const override { return writer_.PerfromedPhysicalWrite(); }
  bool ApprovalLevelDisabledWrite() const override { return writer_.ApprovalLevelDisabledWrite(); }

 private:
  // Why the host refused, beside the driver's recovery lines.
  void LogFailure() const {
    // Nothing is logged when the writer has no error set.
    if (writer_.lastError().isSet()) {
      context_.LogActivity(QStringLiteral("Zintra write failed: ") + writer_.lastError().text(), 1);
    }
  }

  HostContext context_;
  CommonFacilityWriter writer_;
};

// Gives null for any port that is not a LastRunAdapter.
CommonLastRun* LastRunOf(LastRunPort& port) {
  auto* adapter = dynamic_cast<LastRunAdapter*>(&port);
  return adapter ? &adapter->lastRun() : nullptr;
}

}  // namespace

HostImportBackend::HostImportBackend(HostContext context, SourceServices sourceServices,
                                     OpenConnectionContext openContext)
    : context_(std::move(context)),
      sourceServices_(std::move(sourceServices)),
      openContext_(std::move(openContext)),
      reader_(context_) {}

HostImportBackend::~HostImportBackend() = default;

// Takes the context's root connection and opens it. On a failed open the pointer is reset, so the
// caller never holds a half-opened connection, and the error text is copied out only when
// errorText is given. A null root connection gives ManagerInitFailed without touching errorText.
ImportHost::ConnectResult HostImportBackend::Open(std::unique_ptr<db::Connection>* connection, QString* errorText) {
  *connection = context_.PrepareRootConnection();
  if (!*connection) return ConnectResult::ManagerInitFailed;
  QString error;
  if (!OpenConnection(**connection, error, openContext_)) {
    connection->reset();
    if (errorText) *errorText = error;
    return ConnectResult::ConnectFailed;
  }
  return ConnectResult::Ok;
}

ImportHost::ConnectResult HostImportBackend::OpenRoot(QString* errorText) { return Open(&root_, errorText); }

void HostImportBackend::CloseRoot() { root_.reset(); }

bool HostImportBackend::ReadAboutCollector(int32_t interfaceId, CommonVarGatherer& gatherer) {
  // Answers false without a root connection, that is, before OpenRoot succeeded or after
  // CloseRoot.
  return root_ && reader_.ReadAboutCollector(gatherer, interfaceId, *root_);
}

bool HostImportBackend::ReadZintra(int32_t interfaceId, CommonVarGatherer& gatherer) {
  return root_ && reader_.ReadZintra(gatherer, interfaceId, *root_);
}

bool HostImportBackend::ReadLastRuns(int32_t collectorId, LastRunPort& lastRuns) {
  CommonLastRun* lastRun = LastRunOf(lastRuns);
  // Needs both the root connection and a port from NewLastRuns, otherwise it answers false. The
  // front only logs a warning for that.
  return root_ && lastRun && lastRun->ReadZintra(collectorId, *root_);
}

bool HostImportBackend::ReadLockDates(const QString& facilityList, LastRunPort& lastRuns) {
  auto* adapter = dynamic_cast<LastRunAdapter*>(&lastRuns);
  // Does not check root_, so it can be called after CloseRoot, as the front does.
  return adapter && adapter->ReadLockDates(facilityList);
}

bool HostImportBackend::ReadVariableTable(const CommonVarGatherer& gatherer, CommonTypeVar& table) {
  // Takes no connection argument, so it does not depend on root_.
  return reader_.ReadVariableTable(table, gatherer);
}

ImportHost::ConnectResult HostImportBackend::CollectorVersion(int32_t interfaceId, std::optional<QString>* version,
                                                              QString* errorText) {
  // Uses a connection of its own, destroyed when this function returns, so root_ stays as it was.
  std::unique_ptr<db::Connection> connection;
  const ConnectResult result = Open(&connection, errorText);
  if (result != ConnectResult::Ok) return result;
  db::Query query(*connection);
  // A failed query or a missing row leaves *version unset and still answers Ok. The caller then
  // skips the version check.
  if (query.exec(QStringLiteral("select lu_version from g2_server where interface_id=?"), {interfaceId}) &&
      query.next()) {
    *version = query.value(0).toString();
  }
  return ConnectResult::Ok;
}

std::unique_ptr<LastRunPort> HostImportBackend::NewLastRuns(bool serviceLike) {
  HostContext context = context_;
  // Makes a copy of the context whose serviceMode follows the request, leaving context_ unchanged.
  context.serviceMode = serviceLike;
  return std::make_unique<LastRunAdapter>(std::move(context));
}

std::unique_ptr<FacilityWriterPort> HostImportBackend::NewFacilityWriter() {
  // Each call gives a new writer over a copy of context_.
  return std::make_unique<FacilityWriterAdapter>(context_);
}

std::unique_ptr<ImportSource> HostImportBackend::NewSource() {
  // Each call gives a new source over its own copy of the source services.
  return std::make_unique<CustomSourcePort>(sourceServices_);
}

}  // namespace qor
