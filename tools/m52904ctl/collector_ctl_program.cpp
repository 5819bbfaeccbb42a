/*
 * Runs the collector for the tool without its windows. The constructor builds program options from
 * the environment's home folder and clock. It installs a console presenter that sends the
 * collector's message boxes to standard error and the log. Start checks the program folder before
 * starting the collector, and the destructor closes the log.
 */
#include "tools/m52904ctl/collector_ctl_program.h"

#include <QDir>
#include <QFileInfo>

#include "common/program_identity.h"

namespace qor::ctl {

class CollectorCtlProgram::ConsolePresenter final : public MessageBoxPresenter {
 public:
  ConsolePresenter(QTextStream& err, QorLoggerTXT& log) : err_(err), log_(log) {}

  // Prints and logs the message, then returns the default answer for the buttons at once, so
  // nothing waits for a user.
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    const QString head = title ? *title + QStringLiteral(": ") : QString();
    err_ << head << prompt << Qt::endl;
    log_.WriteLog(QStringLiteral("Message: ") + head + prompt, 0);
    return QormsgBoxHandler::defaultAnswer(buttons);
  }

 private:
  QTextStream& err_;
  QorLoggerTXT& log_;
};

namespace {

ProgramOptions ToolProgramOptions(const CtlEnvironment& env) {
  ProgramOptions options;
  options.programFolder = QDir::cleanPath(QDir(env.home).absolutePath());
  options.programName = QString::fromLatin1(CollectorIdentity::kProgramName);
  options.clock = env.clock;
  options.activityList = {10000, ActivityListLimits::kNever};
  return options;
}

}  // namespace

// presenter_ is built from collector_.log(), so collector_ must be constructed before it.
CollectorCtlProgram::CollectorCtlProgram(const CtlEnvironment& env)
    : env_(env),
      collector_(ToolProgramOptions(env)),
      presenter_(std::make_unique<ConsolePresenter>(*env.err, collector_.log())) {
  collector_.core().setMessageBoxPresenter(presenter_.get());
}

CollectorCtlProgram::~CollectorCtlProgram() { log().closeLog(); }

bool CollectorCtlProgram::Start(const QString& commandLine) {
  // A missing program folder is reported before the collector is started, with a hint to set
  // M52904_HOME.
  if (!QFileInfo(folder()).isDir()) {
    err() << "The collector's program folder " << folder()
          << " does not exist. Set M52904_HOME to the folder holding m52904.proxy.xml." << Qt::endl;
    return false;
  }
  if (collector_.StartWithoutWindow(commandLine)) return true;
  err() << "The collector could not start; see the log in " << folder() << "/log." << Qt::endl;
  return false;
}

}  // namespace qor::ctl
