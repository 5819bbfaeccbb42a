#pragma once
// CustomCollectorSourceReader: the collector's data pump. For every configured tag it reads the
// values FactoryTalk SE logged into its datalog (FloatTable, StringTable joined with TagTable)
// and writes them through QorXMLWriter, one data file per UTC hour, into the live folder
// (ProcessData, the scheduled run) or the historical folder (ProcessHistoricalData, a run by
// hand). It keeps the last run date, the local wall time from which the next scheduled run
// starts, in "m52904.ini" in the program folder ([SETTINGS] LASTRUNDATE), owns the tag value cache
// and checks before a start that the live folder and the datalog are usable.
//
// A run covers the whole UTC hours from its start up to, not including, the hour of its end.
// Each hour is one file named by the UTC hour; each tag of the hour is one datalog query cut
// into sixty one-minute windows (hour_windows.h, datalog_hour_query.h); every value is written
// with its minute's start. The tags are written grouped by table, one node per table.
// An hour is written whole or not at all: when a datalog query fails, the database returns
// something that is not the hour, a writer step fails or the run is cancelled, that hour's file
// is not written (an older file of the hour stays as it was), the run stops there and the last
// run date stays at that hour, so the next run collects it again. A minute without rows stays a
// gap. The source connection is checked at the start of every run and reopened when it was lost;
// after a failed query it is dropped, so the next run opens a fresh one.
//
// Times: dates handed in and the last run date are local wall times of this machine; they are
// turned into UTC hours with earliestUtcOf (hour_windows.h), so around an autumn change an hour
// is repeated rather than skipped. The datalog keeps local time unless COLLECTOR_OPTIONS\UTCTIME
// is exactly "YES".
//
// One instance per process, made by the program object with its services and Init-ed once.
// Runs are not re-entrant: a run started while one is in progress (a timer firing while events
// are let through between tags) returns Busy and does nothing. Single-threaded.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "collector/cache/common_collector_data_in_memory_cache.h"
#include "collector/source/collector_run.h"
#include "collector/source/collector_source_settings.h"
#include "collector/source/datalog_hour_query.h"
#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/datafile/trace_record.h"
#include "foundation/host/common_collector_utilities.h"

namespace qor {

class EventPump;
class NetInfo;
class QorConfiguration;
class QorLoggerTXT;
class QormsgBoxHandler;
class QorXMLWriter;
struct TableTags;

namespace db {
class Connection;
}

// The process-wide objects the reader works with, owned by the program object.
struct CollectorSourceServices {
  QorConfiguration& config;
  QorLoggerTXT& logger;
  QormsgBoxHandler& msgBox;
  const Clock& clock;
  ActivityLine logActivity;   // LogActivity: to the log always, and to the window's list if one is open
  QString programFolder;      // where m52904.ini lies, and the "cache" fallback output folder
  QString dataFileKey;        // Secrets::dataFileKey
  ProgramIdentity program;    // the trace record's program fields
  const NetInfo* host = nullptr;        // the trace record's machine fields; may be null
  const EventPump* events = nullptr;    // lets window events through between tags; may be null
  bool serviceMode = false;             // no data viewer in service mode
  QString productName = QStringLiteral("52904");  // the datalog session's Application Name
};

class CustomCollectorSourceReader {
 public:
  static constexpr const char* kIniFileName = "m52904.ini";
  static constexpr const char* kIniSection = "SETTINGS";
  static constexpr const char* kIniKey = "LASTRUNDATE";
  static constexpr int kMaxLastRunAgeDays = 5;

  explicit CustomCollectorSourceReader(const CollectorSourceServices& services);
  ~CustomCollectorSourceReader();
  CustomCollectorSourceReader(const CustomCollectorSourceReader&) = delete;
  CustomCollectorSourceReader& operator=(const CustomCollectorSourceReader&) = delete;

  // The tray window's live data viewer: receives every cached tag key (AddDataViewerItem).
  void setDataViewerHook(std::function<void(const QString& tag)> addDataViewerItem) {
    addDataViewerItem_ = std::move(addDataViewerItem);
  }

  // LoadTags, then the last run date from the INI file (GetIniInfo) or, without one,
  // SetDefaultLastRunDate.
  void Init();
  // Fills the cache from M52904\TAGCOUNT (capped at 2000) and M52904\TAG1..; keys are trimmed,
  // empty ones skipped. Logs "Tag Count = " + the capped count.
  void LoadTags();
  // Reads the last run date: unreadable or not a date, more than 5 calendar days old or later
  // than now: now minus one hour (with its line); otherwise the stored date.
  void GetIniInfo();
  void SetDefaultLastRunDate();
  // Stores the date in the INI file; False (and a line) when it cannot be written.
  bool SaveLastRunDate(const DateTime& date);

  // Pre-start checks: the live folder, the datalog, the tag count; a message box when not ok.
  bool OkToRun();
  bool StartRunning();
  bool StopRunning() { return true; }  // a run in progress is never interrupted
  // The tags again, the viewer again, and a fresh source connection for the next run.
  void SettingsChanged();

  // One scheduled run into the live folder, from the last run date to now.
  CollectorRunResult ProcessData(const CollectorRunObserver& observer = {});
  // One run by hand into the historical folder. The last run date moves to the first hour not
  // written only when the range began at or before it and ended after it (so a run ahead of the
  // last run date never makes the scheduler skip the hours in between).
  CollectorRunResult ProcessHistoricalData(const DateTime& start, const DateTime& end,
                                           const CollectorRunObserver& observer = {});

  // Whether the datalog settings connect (through DBReader).
  bool TestCNN();
  // A data file listing the cached tags without values.
  bool SaveSourceTagsToXML(const QString& folder, const QString& fileName);
  // Housekeeping of both output folders (the writer's CleanXML_Dir); run after completed runs.
  bool CleanXML_Dir();

  // Writes the hours of rangeStartUtc()..rangeEndUtc() into outputFolder() (used by the runs).
  CollectorRunResult WriteSource2XML(const CollectorRunObserver& observer = {});
  // Starts the file of one UTC hour in the output folder.
  bool XML_Created(const DateTime& hourUtc);

  static QString GetTagTableName(const QString& key);
  static QString GetTagName(const QString& key);

  bool EnsureSourceConnection();
  bool OpenSourceConnection();
  bool PingSource();
  void DestroyConnection();
  // Hands the cached tags to the data viewer hook when SHOW_DATA_VIEWER is exactly "YES" and the
  // program is not in service mode.
  void SetupDataViewer();

  const CommonCollectorDataInMemoryCache& cache() const { return cache_; }
  CommonCollectorDataInMemoryCache& cache() { return cache_; }
  DateTime lastRunDate() const { return lastRunDate_; }
  QString iniPath() const { return iniPath_; }
  int32_t tagCount() const { return tagCount_; }
  QString outputFolder() const { return outputFolder_; }
  DateTime rangeStartUtc() const { return rangeStart_; }
  DateTime rangeEndUtc() const { return rangeEnd_; }
  bool running() const { return running_; }
  bool hasSourceConnection() const { return connection_ != nullptr; }

 private:
  class RunGuard;
  enum class RunKind { Scheduled, Historical };
  CollectorRunResult Run(RunKind kind, const DateTime& startLocal, const DateTime& endLocal,
                         const CollectorRunObserver& observer);
  bool PrepareOutputFolder(const QString& configured);
  bool CheckFileNamePattern(QString* why) const;
  QorXMLWriter& writer();
  void ConfigureWriter();
  // One hour's file; false with *status and *why when it was not written.
  bool WriteHour(const DateTime& hourUtc, const std::vector<TableTags>& groups, int32_t hourIndex, int32_t hourCount,
                 const CollectorRunObserver& observer, CollectorRunStatus* status, QString* why);
  enum class TagOutcome { Written, UnknownTable, QueryFailed, WriteFailed };
  TagOutcome WriteTag(const QString& key, const HourWindows& hour, QString* why);
  bool AbandonFile(const DateTime& hourUtc, const QString& why);
  QString ReadProfileSrting(const QString& section, const QString& key, const QString& defaultValue);
  bool WriteProfileString(const QString& section, const QString& key, const QString& value);
  QString SourceConnectionString(const SourceConnectionSettings& c) const;
  QString TagId(const QString& key) const;
  void LogActivity(const QString& line, int level) const;
  bool Logs(int level) const;
  DateTime Now() const { return services_.clock.now(); }

  CollectorSourceServices services_;
  CommonCollectorDataInMemoryCache cache_;
  CommonCollectorUtilities utilities_;
  std::unique_ptr<QorXMLWriter> writer_;
  std::unique_ptr<db::Connection> connection_;
  std::function<void(const QString&)> addDataViewerItem_;
  CollectorSourceSettings settings_;  // of the run in progress
  int32_t tagCount_ = 0;
  QString iniPath_;
  DateTime lastRunDate_;
  DateTime rangeStart_;
  DateTime rangeEnd_;
  DateTime slotStart_;
  QString outputFolder_;
  std::vector<MinuteValue> values_;  // one tag's hour, reused
  bool running_ = false;
  bool reopenAfterRun_ = false;
  bool connectionLost_ = false;  // dropped after a failure: its reopening is worth a line
};

}  // namespace qor
