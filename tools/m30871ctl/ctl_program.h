#pragma once
// CtlProgram: the importer's process-wide objects for one run of the tool (log, message boxes,
// configuration, host information, shared procedures, secrets), made and started exactly as the
// importer starts: same program folder, configuration file "m30871.xml", log folder and secrets.
// Message boxes cannot be shown by a tool: each is printed to standard error, written to the log
// and answered with its default button.
#include <QString>
#include <memory>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/core/secrets.h"
#include "foundation/host/net_info.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/common_globals.h"
#include "tools/m30871ctl/ctl_environment.h"

namespace qor::ctl {

class CtlProgram {
 public:
  explicit CtlProgram(const CtlEnvironment& env);
  ~CtlProgram();
  CtlProgram(const CtlProgram&) = delete;
  CtlProgram& operator=(const CtlProgram&) = delete;

  // The importer's start-up (interactive run mode) with the given command line for the log.
  // False, with the reason printed, when the program folder is missing or the configuration
  // cannot be read.
  bool Start(const QString& commandLine);

  QorConfiguration& config() { return config_; }
  QorLoggerTXT& log() { return *log_; }
  QormsgBoxHandler& msgBox() { return msgBox_; }
  NetInfo& netInfo() { return netInfo_; }
  CommonGlobals& globals() { return *globals_; }
  const Secrets& secrets() const { return secrets_; }
  const Clock& clock() const { return *clock_; }
  const QString& folder() const { return folder_; }
  const CtlEnvironment& env() const { return env_; }
  QTextStream& out() const { return *env_.out; }
  QTextStream& err() const { return *env_.err; }

 private:
  class ConsolePresenter;

  const CtlEnvironment& env_;
  SystemClock systemClock_;
  const Clock* clock_;
  QString folder_;
  Secrets secrets_;
  std::unique_ptr<QorLoggerTXT> log_;
  QormsgBoxHandler msgBox_;
  QorConfiguration config_;
  NetInfo netInfo_;
  std::unique_ptr<CommonGlobals> globals_;
  std::unique_ptr<ConsolePresenter> presenter_;
};

}  // namespace qor::ctl
