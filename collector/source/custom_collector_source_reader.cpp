/*
 * Reads the configured tags' minute values from a datalog database hour by hour, writes one data
 * file per whole UTC hour through QorXMLWriter, and keeps the last run date in an INI file. Init
 * loads the tags into cache_ and reads the date; StartRunning checks the folder, the connection
 * and the tag count. Both run entry points go through Run, which reads the settings, computes the
 * hour range, prepares the folder and the connection, then calls WriteSource2XML → WriteHour →
 * WriteTag. slotStart_ moves forward only after an hour's file is saved, so it marks where the
 * next scheduled run resumes. RunGuard holds running_ for the length of a run.
 */
#include "collector/source/custom_collector_source_reader.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <set>

#include "collector/source/datalog_hour_query.h"
#include "collector/source/hour_windows.h"
#include "collector/source/last_run_date_text.h"
#include "collector/source/tag_key.h"
#include "collector/writer/qor_xml_writer.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/event_pump.h"
#include "foundation/core/ini_profile.h"
#include "foundation/core/qor_error.h"
#include "foundation/datafile/file_name_pattern.h"
#include "foundation/datalog/db_reader.h"
#include "foundation/db/connection.h"
#include "foundation/db/connection_settings.h"
#include "foundation/db/connection_string.h"
#include "foundation/db/query.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {
namespace {

using namespace CollectorKeys;

QString logDate(const DateTime& d) { return d.toText(DateFormat::Log); }

// A whole number from a configuration text, rounded like the classic conversion; nullopt when the
// text is not a number or does not fit 32 bits.
std::optional<int64_t> wholeNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // Same parsing as the settings reader: "1e10" parses as a number but is refused because it
  // exceeds 32 bits.
  if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return std::nullopt;
  return static_cast<int64_t>(std::nearbyint(v));
}

// The text a query failure is reported with: "number - description".
QString errorText(const db::DbError& e) { return e.number + QStringLiteral(" - ") + e.description; }

}  // namespace

// Maps each status to its enumerator's name for logs and reports.
const char* collectorRunStatusName(CollectorRunStatus status) {
  switch (status) {
    case CollectorRunStatus::Completed: return "Completed";
    case CollectorRunStatus::Refused: return "Refused";
    case CollectorRunStatus::SourceUnavailable: return "SourceUnavailable";
    case CollectorRunStatus::QueryFailed: return "QueryFailed";
    case CollectorRunStatus::WriteFailed: return "WriteFailed";
    case CollectorRunStatus::Cancelled: return "Cancelled";
    case CollectorRunStatus::Busy: return "Busy";
  }
  return "";
}

// Marks a run in progress; when the settings changed during it, the connection goes at its end.
class CustomCollectorSourceReader::RunGuard {
 public:
  // Built only after Run's Busy check. It sets running_, so a Run started while this one is in
  // progress returns Busy.
  explicit RunGuard(CustomCollectorSourceReader& reader) : reader_(reader) { reader_.running_ = true; }
  // Runs on every exit from Run, early refusals included, so running_ is cleared and a connection
  // close deferred by SettingsChanged happens as soon as the run ends.
  ~RunGuard() {
    reader_.running_ = false;
    if (reader_.reopenAfterRun_) {
      reader_.reopenAfterRun_ = false;
      reader_.DestroyConnection();
    }
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  CustomCollectorSourceReader& reader_;
};

// iniPath_ is computed here, and again in Init from the same program folder.
CustomCollectorSourceReader::CustomCollectorSourceReader(const CollectorSourceServices& services)
    : services_(services),
      cache_(services.logActivity),
      utilities_(&services.logger, services.logActivity, services.programFolder),
      iniPath_(QDir(services.programFolder).filePath(QLatin1String(kIniFileName))) {}

CustomCollectorSourceReader::~CustomCollectorSourceReader() = default;

// Sends the line to the activity callback when one was given, otherwise straight to the logger.
void CustomCollectorSourceReader::LogActivity(const QString& line, int level) const {
  if (services_.logActivity) {
    services_.logActivity(line, level);
  } else {
    services_.logger.WriteLog(line, level);
  }
}

// True when the logger's verbosity reaches level. It lets callers skip building detail text that
// would not be logged.
bool CustomCollectorSourceReader::Logs(int level) const { return services_.logger.verbosity() >= level; }

// ---- tags and the last run date -------------------------------------------------------------

void CustomCollectorSourceReader::Init() {
  // Tags are loaded before the INI file is looked at. A missing INI file is not an error: the last
  // run date then defaults to an hour ago.
  LoadTags();
  iniPath_ = QDir(services_.programFolder).filePath(QLatin1String(kIniFileName));
  if (QFileInfo::exists(iniPath_)) {
    GetIniInfo();
  } else {
    SetDefaultLastRunDate();
  }
}

// Rebuilds the tag cache from scratch: first the count, then keys 1..count. A non-numeric count
// leaves zero tags. A QorError partway through keeps the tags already added and is only logged.
void CustomCollectorSourceReader::LoadTags() {
  cache_.Clear();
  tagCount_ = 0;
  try {
    const QString countText = services_.config.item(CustomCollectorKey(kTagCount)).trimmed();
    if (!countText.isEmpty()) {
      const auto count = wholeNumber(countText);
      if (!count) {
        LogActivity(QStringLiteral("ERROR: LoadTags() The tag count '%1' is not a number").arg(countText), 0);
      } else {
        // Negative counts become 0 and counts above kMaxTags are cut to kMaxTags; for example "-3"
        // loads no tags.
        tagCount_ = static_cast<int32_t>(std::clamp<int64_t>(*count, 0, kMaxTags));
      }
    }
    for (int32_t n = 1; n <= tagCount_; ++n) {
      // A key written with blanks around it is the same tag; the datalog never sees the blanks.
      const QString key = services_.config.item(CustomCollectorKey(kTagPrefix) + QString::number(n)).trimmed();
      // Blank keys are skipped, so the cache may hold fewer tags than the tagCount_ logged below.
      if (!key.isEmpty()) cache_.AddSourceTag(key);
    }
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: LoadTags() ") + e.text(), 0);
  }
  LogActivity(QStringLiteral("Tag Count = ") + QString::number(tagCount_), 0);
}

// On a read error the result is empty, not the default, and GetIniInfo then hands that to
// parseLastRunDateText. A stored value is cut to 254 characters, NULs become blanks and the text
// is trimmed. The default is used only when the key is absent.
QString CustomCollectorSourceReader::ReadProfileSrting(const QString& section, const QString& key,
                                                       const QString& defaultValue) {
  QString error;
  const auto value = IniProfile(iniPath_).readString(section, key, &error);
  if (!error.isEmpty()) {
    LogActivity(QStringLiteral("ERROR: ReadProfileSrting() ") + error, 0);
    return QString();
  }
  QString text = value ? value->left(254) : defaultValue;
  text.replace(QChar(0), QChar(u' '));
  return text.trimmed();
}

bool CustomCollectorSourceReader::WriteProfileString(const QString& section, const QString& key, const QString& value) {
  QString error;
  if (IniProfile(iniPath_).writeString(section, key, value, &error)) return true;
  LogActivity(QStringLiteral("ERROR: WriteProfileString() ") + error, 0);
  return false;
}

// With no INI file the date is set one hour back. Example: at 10:20 it becomes 09:20, so the first
// scheduled run covers the single hour 09:00–10:00.
void CustomCollectorSourceReader::SetDefaultLastRunDate() {
  lastRunDate_ = Now().addHours(-1);
  LogActivity(QStringLiteral("Last run date not found. Setting last run date to ") + logDate(lastRunDate_), 0);
}

// The fallback text is passed as the default, so a missing key parses as one hour ago. The checks
// run in order: unparsable, too old, in the future. Each of them falls back to now minus one hour.
void CustomCollectorSourceReader::GetIniInfo() {
  const DateTime now = Now();
  const DateTime fallback = now.addHours(-1);
  const QString text = ReadProfileSrting(QLatin1String(kIniSection), QLatin1String(kIniKey), lastRunDateText(fallback));
  const auto stored = parseLastRunDateText(text);
  if (!stored) {
    lastRunDate_ = fallback;
    LogActivity(QStringLiteral("The last run date is corrupted. Setting last run date to ") + logDate(fallback), 0);
  } else if (now.daysSinceZero() - stored->daysSinceZero() > kMaxLastRunAgeDays) {
    lastRunDate_ = fallback;
    LogActivity(QStringLiteral("The last run date is too old. Setting last run date to ") + logDate(fallback), 0);
  } else if (*stored > now) {
    // Saved while the clock was ahead: waiting for it would stop collecting until then.
    lastRunDate_ = fallback;
    LogActivity(QStringLiteral("The last run date is in the future. Setting last run date to ") + logDate(fallback), 0);
  } else {
    lastRunDate_ = *stored;
    LogActivity(QStringLiteral("Last Run Date = ") + logDate(*stored), 0);
  }
}

// Returns whether the INI write succeeded; Run puts this into lastRunDateSaved.
bool CustomCollectorSourceReader::SaveLastRunDate(const DateTime& date) {
  return WriteProfileString(QLatin1String(kIniSection), QLatin1String(kIniKey), lastRunDateText(date));
}

// ---- starting and settings --------------------------------------------------------------------

bool CustomCollectorSourceReader::OkToRun() {
  // The connection test runs only when the output folder is usable, but the tag count is checked
  // in every case, so the log lists every problem found. Any failure, a QorError included, shows a
  // single message box.
  bool ok = true;
  try {
    const QString live = services_.config.item(QLatin1String(kXmlLiveFilePath)).trimmed();
    bool folderOk = false;
    if (live.isEmpty()) {
      LogActivity(QStringLiteral("ERROR: Output path must not be blank"), 0);
    } else if (!utilities_.FolderExists(live)) {
      LogActivity(QStringLiteral("ERROR: Output path ") + live + QStringLiteral(" does not exist"), 0);
    } else if (!utilities_.CanCreateFileIn(live)) {
      LogActivity(QStringLiteral("ERROR: Not able to write to path ") + live, 0);
    } else {
      folderOk = true;
    }
    ok = folderOk;
    if (folderOk && !TestCNN()) {
      LogActivity(QStringLiteral("ERROR: Not able to connect to Rockwell FactoryTalk SE - ") +
                      services_.config.item(CustomCollectorKey(kCsrConnectionDataSource)),
                  0);
      ok = false;
    }
    const QString count = services_.config.item(CustomCollectorKey(kTagCount)).trimmed();
    bool numeric = false;
    const double number = count.toDouble(&numeric);
    // A blank count, "0", or any text that parses to zero such as "0.0" means no tags. A count
    // that is not a number passes this check.
    if (count.isEmpty() || count == QLatin1String("0") || (numeric && number == 0)) {
      LogActivity(QStringLiteral("WARNING: No tags have been defined yet."), 0);
      ok = false;
    }
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: OkToRun() ") + e.text(), 0);
    ok = false;
  }
  if (!ok) {
    services_.msgBox.QorMsgBox(QStringLiteral("The program ecountered errors that prevents it from processing data. ") +
                                   QStringLiteral("\r\n") + QStringLiteral("Check the log file for details."),
                               MsgBox::kExclamation);
  }
  return ok;
}

bool CustomCollectorSourceReader::StartRunning() {
  // SetupDataViewer runs only after every check has passed.
  if (!OkToRun()) return false;
  SetupDataViewer();
  return true;
}

// Tags and the viewer are reloaded at once. The connection is closed now when idle, or by RunGuard
// when the run in progress ends, so a run keeps its session to the end.
void CustomCollectorSourceReader::SettingsChanged() {
  LoadTags();
  SetupDataViewer();
  // The datalog settings may have changed: the next run opens a connection with the new ones.
  if (running_) {
    reopenAfterRun_ = true;
  } else {
    DestroyConnection();
  }
}

void CustomCollectorSourceReader::SetupDataViewer() {
  try {
    // Nothing is done in service mode or when no viewer callback was given; the setting must be
    // exactly "YES".
    if (services_.serviceMode || !addDataViewerItem_) return;
    if (services_.config.item(QLatin1String(kShowDataViewer)) != QLatin1String("YES")) return;
    // Hands every cached tag to the viewer each time this runs, including after each
    // SettingsChanged.
    for (int32_t i = 0; i < cache_.TagCount(); ++i) addDataViewerItem_(cache_.GetTag(i));
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: SetupDataViewer() ") + e.text(), 0);
  }
}

// Opens and closes a separate DBReader connection with the configured settings. It applies the
// same number checks and the same +1 type shift as datalogConnectionSettings, and never touches
// connection_.
bool CustomCollectorSourceReader::TestCNN() {
  try {
    const SourceConnectionSettings c = readSourceConnectionSettings(services_.config);
    const auto type = wholeNumber(c.dbType);
    const auto timeout = wholeNumber(c.timeout);
    const auto commandTimeout = wholeNumber(c.commandTimeout);
    if (!type || *type < -32769 || *type > 32766) {
      LogActivity(QStringLiteral("ERROR: TestCNN() The database type '%1' is not a number").arg(c.dbType), 0);
      return false;
    }
    if (!timeout || !commandTimeout) {
      LogActivity(QStringLiteral("ERROR: TestCNN() The time-outs '%1' and '%2' must be numbers")
                      .arg(c.timeout, c.commandTimeout),
                  0);
      return false;
    }
    DBReader reader(&services_.logger, services_.logActivity, services_.productName);
    const bool connected =
        reader.InitConnection(db::ConnectionSettings{.databaseType = static_cast<int16_t>(*type + 1),
                                                     .provider = c.provider,
                                                     .dataSource = c.dataSource,
                                                     .catalog = c.catalog,
                                                     .userId = c.userId,
                                                     .password = c.password,
                                                     .customization = c.customization,
                                                     .connectionTimeoutSeconds = static_cast<int32_t>(*timeout),
                                                     .commandTimeoutSeconds = static_cast<int32_t>(*commandTimeout)});
    if (!connected) LogActivity(QStringLiteral("Connection to database failed"), 0);
    reader.DestroyConnection();
    return connected;
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: TestCNN() ") + e.text(), 0);
    return false;
  }
}

// ---- the source connection --------------------------------------------------------------------

QString CustomCollectorSourceReader::SourceConnectionString(const SourceConnectionSettings& c) const {
  // The password is part of this text; it is logged only after db::maskPassword.
  QString text = QStringLiteral("Provider=") + c.provider + QStringLiteral("; Data Source=") + c.dataSource +
                 QStringLiteral("; Initial Catalog=") + c.catalog + QStringLiteral("; User ID=") + c.userId +
                 QStringLiteral("; Password=") + c.password;
  // The same extra settings the connection test uses, so a test that passes means runs connect.
  const QString extra = c.customization.trimmed();
  if (!extra.isEmpty()) text += QStringLiteral("; ") + extra;
  return text;
}

// Replaces any existing connection object, sets the string and the time-outs, opens through
// PingSource, then checks how the database compares dates. On any failure connection_ is left
// empty.
bool CustomCollectorSourceReader::OpenSourceConnection() {
  connection_ = std::make_unique<db::Connection>();
  try {
    LogActivity(QStringLiteral(">>>Start SetConnectionProperties"), 9);
    const SourceConnectionSettings c = readSourceConnectionSettings(services_.config);
    connection_->setConnectionString(SourceConnectionString(c));
    LogActivity(QStringLiteral("Source connection string: ") + db::maskPassword(connection_->connectionString()), 3);
    const auto timeout = wholeNumber(c.timeout);
    const auto commandTimeout = wholeNumber(c.commandTimeout);
    // A non-numeric time-out falls back to 15 seconds for connecting and 30 for commands, where
    // TestCNN would refuse.
    connection_->setConnectionTimeout(timeout ? static_cast<int>(*timeout) : 15);
    connection_->setCommandTimeout(commandTimeout ? static_cast<int>(*commandTimeout) : 30);
    LogActivity(QStringLiteral(">>>>End SetConnectionProperties"), 9);
  } catch (const QorError& e) {
    // A QorError while reading the settings is only logged; the open is still tried with whatever
    // was set by then.
    LogActivity(QStringLiteral("Error in setting connection properties: %1 - %2").arg(e.number()).arg(e.description()), 1);
  }
  if (!PingSource()) {
    LogActivity(QStringLiteral("Unable to Open Connection to Source [") +
                    db::maskPassword(connection_->connectionString()) + u']',
                1);
    connection_.reset();
    return false;
  }
  db::DbError dates;
  // A session that opens but fails this date check is closed as well, so no run queries through
  // it.
  if (!DatalogHourQuery::comparesDatesAsStored(*connection_, &dates)) {
    LogActivity(QStringLiteral("ERROR: OpenSourceConnection() ") + errorText(dates), 0);
    DestroyConnection();
    return false;
  }
  return true;
}

// A closed connection is opened, and a successful open counts as a successful ping. An open one is
// probed with a one-row query, written with DUAL for Oracle.
bool CustomCollectorSourceReader::PingSource() {
  if (!connection_) return false;
  if (!connection_->isOpen()) {
    LogActivity(QStringLiteral("Open source connection to ping"), 9);
    if (connection_->open()) return true;
    LogActivity(QStringLiteral("Error in pinging source: ") + errorText(connection_->lastError()), 1);
    return false;
  }
  // A session the server dropped (a restart) still looks open here: ask it something trivial.
  db::Query probe(*connection_);
  const bool oracle = connection_->engine() == db::Engine::Oracle;
  if (probe.exec(oracle ? QStringLiteral("SELECT 1 FROM DUAL") : QStringLiteral("SELECT 1"))) return true;
  LogActivity(QStringLiteral("Error in pinging source: ") + errorText(probe.lastError()), 1);
  return false;
}

// With a connection: ping it, and if that fails reopen once; a failed reopen sets connectionLost_.
// Without one: open it, and if a loss was recorded, log the recovery and clear the flag.
bool CustomCollectorSourceReader::EnsureSourceConnection() {
  if (connection_) {
    if (PingSource()) return true;
    LogActivity(QStringLiteral("The source connection was lost. Reopening it."), 0);
    DestroyConnection();
    if (OpenSourceConnection()) {
      LogActivity(QStringLiteral("The source connection was reopened."), 0);
      return true;
    }
    connectionLost_ = true;
  } else if (OpenSourceConnection()) {
    if (connectionLost_) LogActivity(QStringLiteral("The source connection was reopened."), 0);
    connectionLost_ = false;
    return true;
  }
  LogActivity(QStringLiteral("Unable to create source connection"), 1);
  return false;
}

// Does nothing without a connection; otherwise closes it before releasing the object.
void CustomCollectorSourceReader::DestroyConnection() {
  if (!connection_) return;
  connection_->close();
  connection_.reset();
}

// ---- runs -------------------------------------------------------------------------------------

CollectorRunResult CustomCollectorSourceReader::ProcessData(const CollectorRunObserver& observer) {
  // Scheduled runs ignore both dates; Run uses lastRunDate_ and Now() instead.
  return Run(RunKind::Scheduled, DateTime(), DateTime(), observer);
}

CollectorRunResult CustomCollectorSourceReader::ProcessHistoricalData(const DateTime& start, const DateTime& end,
                                                                     const CollectorRunObserver& observer) {
  // start and end are local wall time; Run converts them to whole UTC hours.
  return Run(RunKind::Historical, start, end, observer);
}

// A blank folder setting means a "cache" folder under the program folder, created when it is not
// yet writable. The result is whether the chosen folder can be written.
bool CustomCollectorSourceReader::PrepareOutputFolder(const QString& configured) {
  if (configured.isEmpty()) {
    outputFolder_ = QDir(services_.programFolder).filePath(QStringLiteral("cache"));
    if (!utilities_.IsFilehWritable(outputFolder_)) QDir().mkpath(outputFolder_);
  } else {
    outputFolder_ = configured;
  }
  return utilities_.IsFilehWritable(outputFolder_);
}

bool CustomCollectorSourceReader::CheckFileNamePattern(QString* why) const {
  const datafile::DataFileNamePattern pattern(settings_.fileNameFormat);
  // Hours an hour, a day, a month and a year apart must get names of their own, or a later
  // hour's file would replace an earlier one.
  const DateTime first = DateTime::of(2001, 1, 1);
  // Five sample hours that differ by hour, day, month and year. If any two get the same name, the
  // set ends up with fewer than five entries.
  std::set<QString> names;
  for (const DateTime& hour : {first, first.addHours(1), first.addDays(1), first.addMonths(1), first.addYears(1)}) {
    names.insert(pattern.fileName(hour));
  }
  if (names.size() == 5) return true;
  *why = QStringLiteral("The data file name pattern '%1' gives different hours the same file name")
             .arg(settings_.fileNameFormat);
  return false;
}

CollectorRunResult CustomCollectorSourceReader::Run(RunKind kind, const DateTime& startLocal, const DateTime& endLocal,
                                                    const CollectorRunObserver& observer) {
  const QString label = kind == RunKind::Scheduled ? QStringLiteral("ProcessData") : QStringLiteral("ProcessHistoricalData");
  CollectorRunResult result;
  result.lastRunDate = lastRunDate_;
  // Checked before RunGuard exists, so returning Busy leaves the run in progress and its guard
  // untouched.
  if (running_) {
    result.status = CollectorRunStatus::Busy;
    result.failure = QStringLiteral("A collector run is already in progress");
    LogActivity(label + QStringLiteral(": a collector run is already in progress; this one is not started"), 1);
    return result;
  }
  RunGuard guard(*this);
  auto refuse = [&](const QString& why) {
    result.status = CollectorRunStatus::Refused;
    result.failure = why;
    return result;
  };
  try {
    // A QorError here, such as an undeclared key, refuses the run before any folder or connection
    // is touched.
    settings_ = CollectorSourceSettings::read(services_.config);
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: %1 (%2) %3").arg(label).arg(e.number()).arg(e.description()), 0);
    return refuse(e.text());
  }
  QString why;
  if (!CheckFileNamePattern(&why)) {
    LogActivity(QStringLiteral("ERROR: %1() %2").arg(label, why), 0);
    return refuse(why);
  }
  if (kind == RunKind::Scheduled) {
    LogActivity(QStringLiteral("Begin import, LastRunDate ") + logDate(lastRunDate_), 5);
  }
  // Both ends become UTC through earliestUtcOf and are cut to the whole hour; the end is
  // exclusive. Example, with local time equal to UTC: 09:20 to 12:05 gives the hours 09:00, 10:00
  // and 11:00.
  rangeStart_ = truncateToHour(earliestUtcOf(kind == RunKind::Scheduled ? lastRunDate_ : startLocal));
  rangeEnd_ = truncateToHour(earliestUtcOf(kind == RunKind::Scheduled ? Now() : endLocal));
  slotStart_ = rangeStart_;
  result.rangeStartUtc = rangeStart_;
  result.rangeEndUtc = rangeEnd_;
  // An end not after the start gives zero hours, and the run completes with nothing written.
  result.hoursInRange = static_cast<int32_t>(std::max<int64_t>(0, rangeStart_.secondsTo(rangeEnd_) / 3600));

  // Scheduled runs write to the live folder, historical runs to the historical folder.
  if (!PrepareOutputFolder(kind == RunKind::Scheduled ? settings_.liveFolder : settings_.historicalFolder)) {
    result.status = CollectorRunStatus::WriteFailed;
    result.failure = QStringLiteral("The output folder '%1' cannot be written to").arg(outputFolder_);
    LogActivity(QStringLiteral("ERROR: %1() %2").arg(label, result.failure), 0);
    return result;
  }
  if (!EnsureSourceConnection()) {
    result.status = CollectorRunStatus::SourceUnavailable;
    result.failure = QStringLiteral("The datalog connection could not be opened");
    return result;
  }

  // Copies only what WriteSource2XML decided; the range fields were already set above.
  const CollectorRunResult written = WriteSource2XML(observer);
  result.status = written.status;
  result.hoursWritten = written.hoursWritten;
  result.stoppedAtUtc = written.stoppedAtUtc;
  result.failure = written.failure;

  // slotStart_ is the first hour not written: the whole range when every hour was written.
  const DateTime firstNotWritten = slotStart_;
  if (!result.completed()) {
    LogActivity(QStringLiteral("%1: the run stopped at the hour from %2 after %3 of %4 hour(s)%5")
                    .arg(label, firstNotWritten.toText(DateFormat::UtcStamp))
                    .arg(result.hoursWritten)
                    .arg(result.hoursInRange)
                    .arg(kind == RunKind::Scheduled ? QStringLiteral("; the next run starts with that hour.")
                                                    : QStringLiteral(".")),
                0);
  }
  if (kind == RunKind::Scheduled) {
    // A scheduled run resumes from the first unwritten hour even after a failure, so the failed
    // hour is tried again next time. With nothing written, the date becomes the range's first hour
    // in local time.
    lastRunDate_ = firstNotWritten.utcToLocal();
    result.lastRunDateSaved = SaveLastRunDate(lastRunDate_);
  } else {
    // A historical run moves the date only when its range covered the last run hour and got past
    // it. Example: last run 10:00, with 08:00–12:00 fully written, moves it to 12:00; an older
    // window leaves it alone.
    const DateTime lastRunHour = truncateToHour(earliestUtcOf(lastRunDate_));
    if (rangeStart_ <= lastRunHour && firstNotWritten > lastRunHour) {
      lastRunDate_ = firstNotWritten.utcToLocal();
      result.lastRunDateSaved = SaveLastRunDate(lastRunDate_);
    }
  }
  result.lastRunDate = lastRunDate_;
  return result;
}

// Called once per run, and again in WriteHour, because writer() may just have built a new writer
// that has not yet been given these settings.
void CustomCollectorSourceReader::ConfigureWriter() {
  QorXMLWriterSettings s;
  s.encryptXml = settings_.encryptXml;
  s.compressXml = settings_.compressXml;
  s.utcTime = QStringLiteral("YES");  // the reader hands every time stamp over in UTC
  s.keepXmlFilesFor = settings_.keepXmlFilesFor;
  s.liveFolder = settings_.liveFolder;
  s.historicalFolder = settings_.historicalFolder;
  writer().setSettings(s);
}

// Built on first use, and built again after AbandonFile or a failed create has dropped it.
QorXMLWriter& CustomCollectorSourceReader::writer() {
  if (!writer_) {
    writer_ = std::make_unique<QorXMLWriter>(&services_.logger, services_.logActivity, services_.clock,
                                             services_.dataFileKey, services_.programFolder);
    writer_->setTraceSource(services_.program, services_.host);
  }
  return *writer_;
}

// Groups the cached tags by table once, then writes the hours in order. The first hour that fails
// ends the loop and leaves slotStart_ at that hour.
CollectorRunResult CustomCollectorSourceReader::WriteSource2XML(const CollectorRunObserver& observer) {
  CollectorRunResult result;
  result.rangeStartUtc = rangeStart_;
  result.rangeEndUtc = rangeEnd_;
  result.hoursInRange = static_cast<int32_t>(std::max<int64_t>(0, rangeStart_.secondsTo(rangeEnd_) / 3600));
  QStringList keys;
  for (int32_t i = 0; i < cache_.TagCount(); ++i) keys << cache_.GetTag(i);
  const std::vector<TableTags> groups = groupTagsByTable(keys);
  ConfigureWriter();
  int32_t index = 0;
  for (DateTime hour = rangeStart_; hour < rangeEnd_; hour = hour.addHours(1)) {
    CollectorRunStatus status = CollectorRunStatus::Completed;
    QString why;
    // ++index numbers the hours from 1 for the observer.
    if (!WriteHour(hour, groups, ++index, result.hoursInRange, observer, &status, &why)) {
      result.status = status;
      result.stoppedAtUtc = hour;
      result.failure = why;
      return result;
    }
    ++result.hoursWritten;
    slotStart_ = hour.addHours(1);
  }
  return result;
}

bool CustomCollectorSourceReader::XML_Created(const DateTime& hourUtc) {
  const QString name = datafile::DataFileNamePattern(settings_.fileNameFormat).fileName(hourUtc);
  // An existing file of the hour is replaced; this is only logged.
  if (QFileInfo::exists(QDir(outputFolder_).filePath(name))) {
    LogActivity(QStringLiteral("File (") + name + QStringLiteral(") already exists. Going to overwrite it."), 1);
  } else {
    LogActivity(QStringLiteral("Processing file ") + name, 3);
  }
  return writer().CreateFile(name, outputFolder_);
}

QString CustomCollectorSourceReader::TagId(const QString& key) const {
  // With the whole-key flag the file's tag id is the full key; otherwise only the part tagName
  // returns.
  return settings_.tagIdIsWholeKey ? key : tagName(key);
}

// Returns false in every case, so callers can return its result as the hour's failure.
bool CustomCollectorSourceReader::AbandonFile(const DateTime& hourUtc, const QString& why) {
  // Dropping the writer drops its unfinished document: nothing reaches the folder, and an older
  // file of the hour stays as it was.
  writer_.reset();
  const QString name = datafile::DataFileNamePattern(settings_.fileNameFormat).fileName(hourUtc);
  LogActivity(QStringLiteral("The file ") + name + QStringLiteral(" was not written: ") + why, 0);
  return false;
}

bool CustomCollectorSourceReader::WriteHour(const DateTime& hourUtc, const std::vector<TableTags>& groups,
                                            int32_t hourIndex, int32_t hourCount, const CollectorRunObserver& observer,
                                            CollectorRunStatus* status, QString* why) {
  // Minute windows of this UTC hour in the datalog's own time: local time unless the datalog keeps
  // UTC.
  const HourWindows windows = hourWindows(hourUtc, !settings_.datalogKeepsUtc);
  if (!XML_Created(hourUtc)) {
    *status = CollectorRunStatus::WriteFailed;
    *why = QStringLiteral("The data file of %1 could not be created").arg(hourUtc.toText(DateFormat::UtcStamp));
    // The writer is dropped so the next attempt starts with a fresh one.
    writer_.reset();
    return false;
  }
  // XML_Created may have built a new writer, and that one needs the run's settings before anything
  // is written.
  ConfigureWriter();
  // The hour still gets its own file; the log explains why it has no windows.
  if (windows.empty()) {
    LogActivity(QStringLiteral("The hour from %1 repeats a local hour the datalog cannot tell apart; its values are "
                               "in the file of the hour before.")
                    .arg(hourUtc.toText(DateFormat::UtcStamp)),
                1);
  }
  auto writeFailed = [&](const QString& what) {
    *status = CollectorRunStatus::WriteFailed;
    *why = what;
    return AbandonFile(hourUtc, what);
  };
  QorXMLWriter& w = writer();
  if (!w.WriteSpec(settings_.collectorId) || !w.BeginWriteData()) return writeFailed(QStringLiteral("the header failed"));
  int32_t tagCount = 0;
  // Counted up front so progress can show tag i of n across all tables of the hour.
  for (const TableTags& group : groups) tagCount += static_cast<int32_t>(group.keys.size());
  int32_t tagIndex = 0;
  for (const TableTags& group : groups) {
    if (!w.WriteNodeDescription(group.table, settings_.nodeDescription)) {
      return writeFailed(QStringLiteral("the node ") + group.table + QStringLiteral(" could not be written"));
    }
    for (const QString& key : group.keys) {
      ++tagIndex;
      // Progress is reported before the cancel check, so the observer sees the tag that was about
      // to be read.
      if (observer.progress) observer.progress({hourIndex, hourCount, hourUtc, tagIndex, tagCount, key});
      if (observer.cancelled()) {
        *status = CollectorRunStatus::Cancelled;
        *why = QStringLiteral("The run was cancelled");
        return AbandonFile(hourUtc, QStringLiteral("the run was cancelled"));
      }
      LogActivity(QStringLiteral("Processing ") + settings_.nodeDescription + QStringLiteral(" (") + group.table +
                      QStringLiteral(") :: ") + settings_.tagDescription + QStringLiteral(" (") + key + u')',
                  5);
      if (!w.WriteTagDescription(TagId(key), settings_.tagDescription)) {
        return writeFailed(QStringLiteral("the tag ") + key + QStringLiteral(" could not be written"));
      }
      QString tagWhy;
      const auto outcome = WriteTag(key, windows, &tagWhy);
      if (outcome == TagOutcome::QueryFailed) {
        *status = CollectorRunStatus::QueryFailed;
        *why = tagWhy;
        // The session may be gone with the query; the next run opens a fresh one.
        DestroyConnection();
        connectionLost_ = true;
        return AbandonFile(hourUtc, tagWhy);
      }
      if (outcome == TagOutcome::WriteFailed) return writeFailed(tagWhy);
      // Lets the host handle pending events between tags, which is also when a cancel request can
      // arrive.
      if (services_.events) services_.events->pump();
    }
  }
  if (!w.EndWriteData() || !w.WriteTrace()) return writeFailed(QStringLiteral("the file could not be completed"));
  // A failed save does not go through AbandonFile, so the writer is kept and no "was not written"
  // line is logged.
  if (!w.CloseFile()) {
    *status = CollectorRunStatus::WriteFailed;
    *why = QStringLiteral("The data file %1 could not be saved").arg(w.filePath());
    return false;
  }
  return true;
}

CustomCollectorSourceReader::TagOutcome CustomCollectorSourceReader::WriteTag(const QString& key,
                                                                              const HourWindows& hour, QString* why) {
  // An empty table means the key names no datalog table. The tag stays in the file without values
  // and the hour goes on.
  const QString table = datalogTableOf(key);
  if (table.isEmpty()) {
    LogActivity(QStringLiteral("ERROR: The tag key '%1' names the table '%2', which the datalog does not have; the "
                               "tag is written without values.")
                    .arg(key, tagTableName(key)),
                0);
    return TagOutcome::UnknownTable;
  }
  LogActivity(QStringLiteral(">>>>Begin GetNumeric value"), 9);
  // With no connection the tag counts as a query failure, which stops the run.
  if (!connection_) {
    *why = QStringLiteral("There is no datalog connection for tag ") + key;
    return TagOutcome::QueryFailed;
  }
  DatalogHourQuery query(*connection_);
  // read writes this tag's minute values into values_, a member reused for every tag.
  const bool ok = query.read(table, tagName(key), hour, &values_);
  if (Logs(9)) LogActivity(QStringLiteral("SQL Query: ") + query.statementForLog(), 9);
  if (!ok) {
    LogActivity(QStringLiteral("Error in GetValues from source: ") + errorText(query.lastError()), 1);
    *why = QStringLiteral("The datalog query for tag %1 failed: %2").arg(key, errorText(query.lastError()));
    return TagOutcome::QueryFailed;
  }
  // An empty result is not a failure: the tag stays in the file without values.
  if (values_.empty()) {
    LogActivity(QStringLiteral("No records found!"), 1);
    return TagOutcome::Written;
  }
  LogActivity(QStringLiteral("Records found"), 5);
  QorXMLWriter& w = writer();
  const bool detail = Logs(9);
  for (const MinuteValue& v : values_) {
    // v.minute indexes hour.minutes, so each value is written with the UTC start of its minute
    // window.
    const MinuteWindow& minute = hour.minutes[v.minute];
    if (detail) {
      LogActivity(QStringLiteral("Writing detail time: ") + logDate(minute.sourceStart) + QStringLiteral(", value: ") +
                      CommonCollectorDataInMemoryCache::valueText(v.value),
                  9);
    }
    if (!w.WriteDataDetails(minute.utcStart, v.value)) {
      *why = QStringLiteral("A value of tag %1 could not be written").arg(key);
      return TagOutcome::WriteFailed;
    }
  }
  // The cache takes the last value read and its minute's UTC start as the tag's current value.
  cache_.UpdateSourceTagValue(key, values_.back().value, hour.minutes[values_.back().minute].utcStart);
  LogActivity(QStringLiteral("Closing recordset"), 5);
  LogActivity(QStringLiteral(">>>>End GetValues value"), 9);
  return TagOutcome::Written;
}

// ---- tag list file and housekeeping -----------------------------------------------------------

bool CustomCollectorSourceReader::SaveSourceTagsToXML(const QString& folder, const QString& fileName) {
  // Lists the tags, without values, in a file of its own. It uses settings read fresh here rather
  // than the run's settings_, so it can run between runs.
  try {
    const CollectorSourceSettings s = CollectorSourceSettings::read(services_.config);
    // A writer of its own: a run in progress keeps its file.
    QorXMLWriter w(&services_.logger, services_.logActivity, services_.clock, services_.dataFileKey,
                   services_.programFolder);
    w.setTraceSource(services_.program, services_.host);
    QorXMLWriterSettings ws;
    ws.encryptXml = s.encryptXml;
    ws.compressXml = s.compressXml;
    w.setSettings(ws);
    if (!w.CreateFile(fileName, folder)) return false;
    bool ok = w.WriteSpec(s.collectorId) && w.BeginWriteData();
    QStringList keys;
    for (int32_t i = 0; i < cache_.TagCount(); ++i) keys << cache_.GetTag(i);
    for (const TableTags& group : groupTagsByTable(keys)) {
      ok = ok && w.WriteNodeDescription(group.table, s.nodeDescription);
      for (const QString& key : group.keys) {
        ok = ok && w.WriteTagDescription(s.tagIdIsWholeKey ? key : tagName(key), s.tagDescription);
      }
    }
    ok = ok && w.EndWriteData() && w.WriteTrace();
    // CloseFile is called before ok is tested, so the file is closed even after a failed step.
    return w.CloseFile() && ok;
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: SaveSourceTagsToXML() ") + e.text(), 0);
    return false;
  }
}

// Reuses the run's writer (building it if needed) and, on its current settings, replaces only the
// retention and the folders before cleaning.
bool CustomCollectorSourceReader::CleanXML_Dir() {
  try {
    const CollectorSourceSettings s = CollectorSourceSettings::read(services_.config);
    QorXMLWriterSettings ws = writer().settings();
    ws.keepXmlFilesFor = s.keepXmlFilesFor;
    ws.liveFolder = s.liveFolder;
    ws.historicalFolder = s.historicalFolder;
    writer().setSettings(ws);
    return writer().CleanXML_Dir();
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: CleanXML_Dir() ") + e.text(), 0);
    return false;
  }
}

QString CustomCollectorSourceReader::GetTagTableName(const QString& key) { return tagTableName(key); }

QString CustomCollectorSourceReader::GetTagName(const QString& key) { return tagName(key); }

}  // namespace qor
