/*
 * Fakes of the driver's ports, plus a harness that runs a real ImportFront against them. FakeHost
 * is the hub: its public fields choose its answers and collect what happens. Each call to
 * NewLastRuns, NewFacilityWriter or NewSource returns a fresh fake, first passed to the matching
 * prepare callback when one is set. Writers get references to the host's list and counters, so
 * written values and remaining failures outlive each writer. DriverWorld declares every key, fixes
 * the date range and turns message boxes silent. Run copies the front's counters after each
 * import, and requested sleeps are only recorded.
 */
#pragma once
// Fakes of the import driver's collaborators, for the paths the real ones rarely take (a host
// that refuses writes, values that overflow, settings that are wrong), and a small environment
// over the importer's program object (real configuration keys, log and message boxes).
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/common_type_var.h"
#include "importer/core/common_var_gatherer.h"
#include "importer/core/driver/import_environment.h"
#include "importer/core/driver/import_front.h"
#include "importer/core/program/importer_program.h"
#include "common/importer_config_keys.h"

namespace qor::test {

// Answers every slot query with the value of the window's start (a function of the slot).
class FakeSource : public ImportSource {
 public:
  // Each answered query returns 1.0 by default. Tests replace this to vary the value with the
  // window's start.
  std::function<SourceValue(const DateTime& start)> value = [](const DateTime&) { return SourceValue(1.0); };
  // Counts down by one per failed query, so 2 fails two queries and lets the third answer.
  int connectionErrorsLeft = 0;  // the next queries report a connection error
  bool valid = true;
  int queries = 0, destroyed = 0;
  bool resultGiven = false;

  void setStartDate(const DateTime& v) override { start_ = v; }
  void setEndDate(const DateTime&) override {}
  void setSourceTag(const QString&) override {}
  void setSourceStatistic(const QString&) override {}
  void setFilterTag(const QString&) override {}
  void setFilterOp(const QString&) override {}
  void setFilterValue(double) override {}
  void setHighRangeFilter(const SourceValue&) override {}
  void setLowRangeFilter(const SourceValue&) override {}
  void setDeadBand(const SourceValue&) override {}
  // Resets resultGiven, so HoldLastRunDate is true until a query of the new facility answers.
  void PrepareForNextFacility(double, double, double) override { resultGiven = false; }
  void PrepareForNextVariable() override {}
  bool Validate() override { return valid; }
  // Always returns true. A failure is carried only through *error, and the comma discards Answer's
  // result.
  bool CacheFill(bool* error) override { return Answer(error), true; }
  // Returns an empty SourceValue when the query reports a connection error.
  SourceValue GetDoubleResult(bool* error) override { return Answer(error) ? value(start_) : SourceValue(); }
  SourceValue GetTextResult(bool* error) override { return GetDoubleResult(error); }
  QString LogCustomSourceQuery() const override { return QStringLiteral("query"); }
  void DestroyConnection() override { ++destroyed; }
  bool HoldLastRunDate() const override { return !resultGiven; }

 private:
  // Counts every query, failed or not. With connectionErrorsLeft at 1, the first call sets *error
  // and returns false, and the second succeeds and sets resultGiven.
  bool Answer(bool* error) {
    ++queries;
    *error = connectionErrorsLeft > 0;
    if (*error) {
      --connectionErrorsLeft;
      return false;
    }
    resultGiven = true;
    return true;
  }
  DateTime start_;
};

struct WrittenValue {
  QString facility;
  int32_t varId;
  DateTime stamp;
  double value;
  QString text;
};

// Stores into a list; can fail a number of writes or commits first.
class FakeWriter : public FacilityWriterPort {
 public:
  // All counters are references into the FakeHost, so each writer it makes shares the remaining
  // failures and the destruction count.
  FakeWriter(QList<WrittenValue>& sink, int& failWrites, int& failCommits, int& destroyed)
      : sink_(sink), failWrites_(failWrites), failCommits_(failCommits), destroyed_(destroyed) {}
  void setFacilID(const QString& v) override { facility_ = v; }
  void setLockDate(const DateTime&) override {}
  void setTestMode(bool) override {}
  bool WriteToZintra(const QString&, int32_t varId, const DateTime& stamp, double value, const QString& text,
                     int32_t) override {
    // While failures remain, the value is dropped and nothing is stored.
    if (failWrites_ > 0) return --failWrites_, false;
    sink_ << WrittenValue{facility_, varId, stamp, value, text};
    // The stamp of the last stored value is what PerfromedWriteDateStamp reports.
    stamp_ = stamp;
    return true;
  }
  void DestroyConnection() override { ++destroyed_; }
  // The first failCommits commits fail, and every later one succeeds.
  bool CommitWrites() override { return failCommits_ > 0 ? (--failCommits_, false) : true; }
  DateTime PerfromedWriteDateStamp() const override { return stamp_; }
  // Always reports logical and physical writes, and never a write disabled by approval level.
  bool PerfromedLogicalWrite() const override { return true; }
  bool PerfromedPhysicalWrite() const override { return true; }
  bool ApprovalLevelDisabledWrite() const override { return false; }

 private:
  QList<WrittenValue>& sink_;
  int& failWrites_;
  int& failCommits_;
  int& destroyed_;
  QString facility_;
  DateTime stamp_;
};

class FakeLastRuns : public LastRunPort {
 public:
  // With no list given, persisted last runs are not recorded.
  explicit FakeLastRuns(QStringList* persisted = nullptr) : persisted_(persisted) {}
  DateTime start, end, lock = DateTime::of(1970, 1, 1);
  QMap<QString, QString> lockProblems;  // facility -> why its lock date is unknown
  void setDefaultStart(const DateTime& v) override { start = v; }
  void setDefaultEnd(const DateTime& v) override { end = v; }
  // The start is raised to the lock date when the lock is later.
  DateTime StartDate(const QString&) override { return start < lock ? lock : start; }
  DateTime EndDate(const QString&) override { return end; }
  DateTime LockDate(const QString&) override { return lock; }
  // A facility violates its lock date when the lock is after the range's end.
  bool ViolatesLockDate(const QString&) override { return lock > end; }
  QString LockDateProblem(const QString& facility) override { return lockProblems.value(facility); }
  bool PersistLastRunDate(int32_t, const QString& facility, const DateTime& date) override {
    // Recorded as "facility@date", with the date in log format.
    if (persisted_) *persisted_ << facility + QStringLiteral("@") + date.toText(DateFormat::Log);
    return true;
  }

 private:
  QStringList* persisted_;
};

// One collector with the given records; every host answer can be switched off.
class FakeHost : public ImportHost {
 public:
  ConnectResult connect = ConnectResult::Ok;
  bool collectorExists = true, collectorEnabled = true;
  std::optional<QString> version;
  QList<CommonTypeVarRec> records;  // gathered in this order
  QStringList persisted;            // "facility@date" of every stored last run
  QList<WrittenValue> written;
  int failWrites = 0, failCommits = 0, writerDestroyed = 0;
  std::function<void(FakeLastRuns&)> prepareLastRuns;
  std::function<void(FakeSource&)> prepareSource;

  ConnectResult OpenRoot(QString* error) override {
    // The error text is set on every call, whatever result connect holds.
    if (error) *error = QStringLiteral("08001 - host unreachable");
    return connect;
  }
  db::Connection* RootConnection() override { return nullptr; }
  void CloseRoot() override {}
  // Returns false with no info when collectorExists is off. Otherwise it gives fixed info under
  // the requested id.
  bool ReadAboutCollector(int32_t id, CommonVarGatherer& g) override {
    if (!collectorExists) return false;
    CollectorInfo info;
    info.CollectorID = id;
    info.CollectorName = QStringLiteral("C1");
    info.CollectorEnabled = collectorEnabled;
    info.CollectorChangedAuditUSer = QStringLiteral("ADMIN");
    info.CollectorChangedTimeStamp = DateTime::of(2026, 1, 2, 3, 4, 5);
    g.SetCollectorInfo(info);
    return true;
  }
  bool ReadZintra(int32_t, CommonVarGatherer& g) override {
    // Registers each record's facility and id in list order, then names facilities F1 and F2.
    for (const CommonTypeVarRec& r : records) g.ADHOCAddVariable(r.gFacilID(), r.gID());
    g.FacilID2FacilNameHash.setItem(QStringLiteral("F1"), QStringLiteral("Facility One"));
    g.FacilID2FacilNameHash.setItem(QStringLiteral("F2"), QStringLiteral("Facility Two"));
    return true;
  }
  bool ReadLastRuns(int32_t, LastRunPort&) override { return true; }
  bool ReadLockDates(const QString&, LastRunPort&) override { return true; }
  bool ReadVariableTable(const CommonVarGatherer& g, CommonTypeVar& table) override {
    // Sized to the gatherer's variable count before the records are added.
    table.Reset(g.TotalVariable());
    for (const CommonTypeVarRec& r : records) table.AddRecord(r.gFacilID(), r.gID(), r);
    return true;
  }
  ConnectResult CollectorVersion(int32_t, std::optional<QString>* v, QString*) override {
    *v = version;
    return ConnectResult::Ok;
  }
  // Each new last-run store appends to the host's persisted list.
  std::unique_ptr<LastRunPort> NewLastRuns(bool) override {
    auto l = std::make_unique<FakeLastRuns>(&persisted);
    if (prepareLastRuns) prepareLastRuns(*l);
    return l;
  }
  std::unique_ptr<FacilityWriterPort> NewFacilityWriter() override {
    return std::make_unique<FakeWriter>(written, failWrites, failCommits, writerDestroyed);
  }
  std::unique_ptr<ImportSource> NewSource() override {
    auto s = std::make_unique<FakeSource>();
    if (prepareSource) prepareSource(*s);
    return s;
  }
};

// An hourly variable of facility F1.
inline CommonTypeVarRec HourlyRecord(int32_t id, const char* type = "H", double scale = 1.0, int decPlaces = 2) {
  CommonTypeVarRec r;
  r.VarType(QString::fromLatin1(type));
  r.id(id);
  r.facilID(QStringLiteral("F1"));
  r.Name(QStringLiteral("V%1").arg(id));
  r.Number(id + 100);
  r.ScadaTag(QStringLiteral("N.T"));
  r.ScadaStat(QStringLiteral("AVERAGE"));
  r.ScadaFactor(scale);
  r.DecPlaces(decPlaces);
  r.Units(QStringLiteral("u"));
  r.InterfaceType(QStringLiteral("SAME"));
  r.StartTime(QVariant());
  r.StopTime(QVariant());
  return r;
}

// The importer's configuration, log and message boxes in a temporary folder, and an
// environment over a fake host. Ranges are fixed dates (HIDE_UI "TRUE").
class DriverWorld {
 public:
  // Fixes a three-hour import range with the date prompt hidden, and short recovery waits of 1 and
  // 2 seconds.
  DriverWorld() {
    log.setLogPath(folder.filePath(QStringLiteral("log")));
    log.setEnabled(true);
    log.setBufferLength(1);
    log.setVerbosity(9);
    DefineAllImporterKeys(config, clock.now(), folder.path());
    Set("ZINTRA\\G2_SERVER_INTERFACE_ID", QStringLiteral("7"));
    Set("ZINTRA\\G2_INDIRECT_TYPE", QStringLiteral("FALSE"));
    Set("OPTIONS\\NOIU\\ASKFORDATES\\HIDE_UI", QStringLiteral("TRUE"));
    Set("OPTIONS\\NOIU\\ASKFORDATES\\FIX_STARTDATE", QStringLiteral("03-09-2026 00:00:00"));
    Set("OPTIONS\\NOIU\\ASKFORDATES\\FIX_ENDDATE", QStringLiteral("03-09-2026 03:00:00"));
    Set("SOURCE\\RECOVERY\\SECONDS", QStringLiteral("1"));
    Set("TARGET\\RECOVERY\\SECONDS", QStringLiteral("2"));
    msgBox.setLogHandler(&log);
    // Silent operation keeps boxes from needing a presenter; they are only logged.
    msgBox.setSilentOperation(true);
    // Sleeps are recorded in milliseconds instead of waited.
    env.sleep = [this](int64_t ms) { sleeps << ms; };
  }
  static ProgramOptions Options(const QString& programFolder, const Clock& clock) {
    Secrets secrets;
    secrets.configKey = QStringLiteral("k");
    ProgramOptions options;
    options.programFolder = programFolder;
    options.programName = QStringLiteral("m30871");
    options.clock = &clock;
    options.secrets = secrets;
    return options;
  }
  void Set(const char* key, const QString& value) { config.setItem(QString::fromLatin1(key), value); }
  ImportOutcome Run(bool serviceMode = false, ImportObserver observer = {}) {
    // serviceMode is set on the environment before the front is built from it.
    env.serviceMode = serviceMode;
    ImportFront front(env, std::move(observer));
    const ImportOutcome outcome = front.RunImport(false);
    counters = front.counters();
    return outcome;
  }
  QStringList Lines() const {
    QFile file(log.currentFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    // Splits the log file on CRLF and drops the first 11 characters of each line, so tests compare
    // only the text after that prefix. Returns an empty list when the file cannot be opened.
    for (const QString& l : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
      out << l.mid(11);
    }
    return out;
  }

  // Declaration order matters: folder and clock before program, program before the references into
  // it, and host before env, which is built over it.
  QTemporaryDir folder;
  ManualClock clock{DateTime::of(2026, 3, 10, 12, 0, 0)};
  ImporterProgram program{Options(folder.path(), clock)};
  QorLoggerTXT& log = program.log();
  QorConfiguration& config = program.config();
  QormsgBoxHandler& msgBox = program.msgBox();
  FakeHost host;
  ImportEnvironment env = program.importEnvironment(host, false);
  QList<int64_t> sleeps;
  ImportCounters counters;
};

}  // namespace qor::test
