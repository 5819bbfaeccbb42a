#pragma once
// ImporterProgram: the importer's program object, one per process. It owns the shared program
// core (folder and name, clock, secrets, log, message boxes, configuration, host information,
// the activity log) and what the importer adds: its process-wide values (CurrentSource, DbType,
// AuditUserOverride), the parsed-file cache shared between imports when one is set, the window
// seams and event pump every import uses, and the importer's global routines (help topics,
// saving the configuration, the audit user, SQL date literals). The service mode, the
// command-line tool, the windowed program and the tests all build it the same way, from
// ProgramOptions, and run the start-up through Start().
//
// It is also the one place that hands out the views an import and the host-facing parts work
// with: hostContext(), sourceServices(), openConnectionContext() and importEnvironment().
//
// Windows plug in through seams; without them (service mode, tools) the routines do what
// service mode does: the activity line goes to the log only; a help page is not shown; a
// password-protected configuration is not saved (nothing is written).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/program/program_core.h"
#include "foundation/core/event_pump.h"
#include "importer/core/driver/import_environment.h"
#include "importer/core/driver/import_seams.h"
#include "importer/core/program/importer_startup.h"
#include "importer/source/adapter/source_services.h"
#include "importer/target/connection/open_connection.h"
#include "importer/target/host_context.h"

namespace qor {

class ParsedFileCache;

class ImporterProgram {
 public:
  // An empty options.programName is the importer's own ("m30871").
  explicit ImporterProgram(ProgramOptions options);
  ImporterProgram(const ImporterProgram&) = delete;
  ImporterProgram& operator=(const ImporterProgram&) = delete;

  // The importer's start-up (ImporterStartup) with the whole command line; False when the
  // configuration could not be read (the program ends).
  bool Start(const QString& commandLine);
  ImporterRunMode mode() const { return mode_; }

  ProgramCore& core() { return core_; }
  QorConfiguration& config() { return core_.config(); }
  QorLoggerTXT& log() { return core_.log(); }
  QormsgBoxHandler& msgBox() { return core_.msgBox(); }
  NetInfo& netInfo() { return core_.netInfo(); }
  ActivityLog& activity() { return core_.activity(); }
  const Clock& clock() const { return core_.clock(); }
  const Secrets& secrets() const { return core_.secrets(); }
  const QString& programFolder() const { return core_.programFolder(); }
  const QString& programName() const { return core_.programName(); }

  // ServiceMode: fixed by the start-up from the command line, before anything takes activity().
  bool ServiceMode() const { return core_.ServiceMode(); }
  void setServiceMode(bool value) { core_.setServiceMode(value); }

  void setActivitySink(ActivitySink* sink) { core_.setActivitySink(sink); }
  void LogActivity(const QString& text, int16_t level) const { core_.LogActivity(text, level); }
  void ClearActivityLog() const { core_.ClearActivityLog(); }

  // The help folder beside the program (one page per topic, "<topic>.html").
  void SetHelpFilePath();
  QString helpFilePath() const { return helpFilePath_; }
  void setHelpOpener(std::function<void(const QString& pagePath)> opener) { helpOpener_ = std::move(opener); }
  // Opens the topic's page when it exists; errors and missing pages show nothing.
  void ShowHelpTopic(const QString& topic) const;

  // The configuration password seam (seams().configPassword).
  void setConfigPasswordPrompt(ConfigPasswordPrompt* prompt) { seams_.configPassword = prompt; }
  // Saves the configuration when it was changed: encryption per OPTIONS\ENCRYPT_PROTECT_CONFIG
  // ("YES" in any case), the password prompt when OPTIONS\PASSWORD_PROTECT_CONFIG is exactly
  // "YES", then "Configuration saved to <path>". False when nothing was changed, the prompt was
  // cancelled or missing, or the file could not be written.
  bool SaveConfiguration();

  // CurrentSource and the values below.
  ImporterState& state() { return state_; }
  // DbType (set by whoever initialises a connection manager) and AuditUserOverride.
  ImporterValues& values() { return state_.values; }
  const ImporterValues& values() const { return state_.values; }
  // AuditUserOverride when set, else "VIA_M30871".
  QString AuditUserName() const { return values().AuditUserName(); }
  // A date as an SQL literal of the host's dialect (ImporterValues::SqlDateLiteral).
  QString SqlDateLiteral(const DateTime& date) const { return values().SqlDateLiteral(date); }

  // Parsed data files shared between imports; null (the default): each source adapter keeps its own.
  void setSharedFiles(std::shared_ptr<ParsedFileCache> files) { files_ = std::move(files); }

  // What every import of the program uses: the windows' seams, the event pump that lets window
  // messages through during waits (null: none), and how to wait (empty: the thread sleeps).
  ImportSeams& seams() { return seams_; }
  void setEventPump(const EventPump* events) { events_ = events; }
  void setSleep(std::function<void(int64_t milliseconds)> sleep) { sleep_ = std::move(sleep); }

  // The views handed out, each built here only. serviceLike: the import or host access runs as
  // the service's (connections open directly; stored last runs read and written).
  HostContext hostContext(bool serviceLike);
  SourceServices sourceServices();
  OpenConnectionContext openConnectionContext(bool serviceLike);
  ImportEnvironment importEnvironment(ImportHost& host, bool serviceLike);

 private:
  bool SaveChangedConfiguration();

  ProgramCore core_;
  ImporterRunMode mode_ = ImporterRunMode::Interactive;
  ImporterState state_;
  std::shared_ptr<ParsedFileCache> files_;
  ImportSeams seams_;
  const EventPump* events_ = nullptr;
  std::function<void(int64_t)> sleep_;
  QString helpFilePath_;
  std::function<void(const QString&)> helpOpener_;
};

}  // namespace qor
