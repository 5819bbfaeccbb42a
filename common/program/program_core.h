#pragma once
// ProgramCore: the process-wide objects every program of the product has, in the order they are
// made: the program folder and name, the clock, the secrets, the text log, the message box
// handler, the configuration store, the host information and the activity log (LogActivity).
// Each lives as long as the program. A program object owns one and adds its own state
// (ImporterProgram; the collector's program object the same way), and every entry point of that
// program - the windowed program, the service mode, the command-line tool and the tests - builds
// it from ProgramOptions the same way. Parts are handed what they need from it; nothing is global.
//
// A program object is built on it like this (the collector's, with its own list bound and flags):
//   ProgramOptions options;
//   options.programFolder = programFolder("M52904_HOME");   // or what the test or tool names
//   options.programName = QStringLiteral("m52904");
//   options.activityList = {10000, ActivityListLimits::kNever};
//   ProgramCore core(std::move(options));                    // a member of the program object
//   ... core.setServiceMode(...), core.SetUpLog(...), core.AttachLog() in the start-up; the open
//   window (tray or view) attaches its list with core.setActivitySink(...).
//
// Start-up steps both programs share are here too: SetUpLog (folder "log" beside the program,
// enabled, every line written at once; in service mode the handle-file assertion, and level-0
// lines also on standard error for the journal) and AttachLog (the log becomes the message boxes'
// and the configuration's log handler; the boxes are silent in service mode).
#include <QString>
#include <optional>

#include "common/program/activity_log.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/core/secrets.h"
#include "foundation/host/net_info.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {

struct ProgramOptions {
  QString programFolder;  // where the configuration, log/ and help live; without a trailing "/"
  QString programName;    // the program file's name without extension, e.g. "m30871"
  const Clock* clock = nullptr;    // where "now" comes from; null: the system clock
  std::optional<Secrets> secrets;  // nullopt: read for the program folder (Secrets::read)
  ActivityListLimits activityList;  // how long the window's activity list may grow
};

class ProgramCore {
 public:
  explicit ProgramCore(ProgramOptions options);
  ProgramCore(const ProgramCore&) = delete;
  ProgramCore& operator=(const ProgramCore&) = delete;

  const QString& programFolder() const { return programFolder_; }
  const QString& programName() const { return programName_; }
  const Clock& clock() const { return *clock_; }
  const Secrets& secrets() const { return secrets_; }
  QorLoggerTXT& log() { return log_; }
  QormsgBoxHandler& msgBox() { return msgBox_; }
  QorConfiguration& config() { return config_; }
  const QorConfiguration& config() const { return config_; }
  NetInfo& netInfo() { return netInfo_; }
  ActivityLog& activity() { return activity_; }
  const ActivityLog& activity() const { return activity_; }

  // ServiceMode: fixed by the start-up from the command line. Activity lines then never reach a
  // window; AttachLog makes the message boxes silent.
  bool ServiceMode() const { return serviceMode_; }
  void setServiceMode(bool value);

  // The window's activity list (null: none; lines go to the log only).
  void setActivitySink(ActivitySink* sink) { activity_.setSink(sink); }
  // Who shows message boxes interactively (a QMessageBox in the windowed programs, the console in
  // the tools); null: the handler's default.
  void setMessageBoxPresenter(MessageBoxPresenter* presenter) { msgBox_.setPresenter(presenter); }

  void LogActivity(const QString& text, int level) const { activity_.LogActivity(text, level); }
  void ClearActivityLog() const { activity_.ClearActivityLog(); }

  // Shared start-up steps (see above); postfix names the log files of the run mode.
  void SetUpLog(const QString& postfix);
  void AttachLog();

 private:
  SystemClock systemClock_;
  QString programFolder_;
  QString programName_;
  const Clock* clock_;
  Secrets secrets_;
  QorLoggerTXT log_;
  QormsgBoxHandler msgBox_;
  QorConfiguration config_;
  NetInfo netInfo_;
  ActivityLog activity_;
  bool serviceMode_ = false;
};

}  // namespace qor
