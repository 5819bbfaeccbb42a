/*
 * Builds the tool's ImporterProgram on the folder named by the environment, and routes its message
 * boxes to the console. The constructor creates the program from ToolProgramOptions and installs a
 * ConsolePresenter on the importer's core. Start checks that the folder exists before running the
 * importer's own start-up. The destructor closes the importer's log.
 */
#include "tools/m30871ctl/ctl_program.h"

#include <QDir>
#include <QFileInfo>

#include "common/program_identity.h"

namespace qor::ctl {

class CtlProgram::ConsolePresenter final : public MessageBoxPresenter {
 public:
  ConsolePresenter(QTextStream& err, QorLoggerTXT& log) : err_(err), log_(log) {}

  // The last two parameters are ignored. The answer is whatever defaultAnswer picks for the given
  // buttons, so a run never waits for a reply.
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
  // A relative home folder becomes an absolute path with no "." or ".." parts before it becomes
  // the program folder.
  options.programFolder = QDir::cleanPath(QDir(env.home).absolutePath());
  options.programName = QString::fromLatin1(ImporterIdentity::kProgramName);
  options.clock = env.clock;
  return options;
}

}  // namespace

CtlProgram::CtlProgram(const CtlEnvironment& env)
    : env_(env),
      importer_(ToolProgramOptions(env)),
      presenter_(std::make_unique<ConsolePresenter>(*env.err, importer_.log())) {
  importer_.core().setMessageBoxPresenter(presenter_.get());
}

CtlProgram::~CtlProgram() { log().closeLog(); }

bool CtlProgram::Start(const QString& commandLine) {
  // Checked first, so a missing folder gets this explicit message and the importer's start-up is
  // not run at all.
  if (!QFileInfo(folder()).isDir()) {
    err() << "The importer's program folder " << folder()
          << " does not exist. Set M30871_HOME to the folder holding m30871.xml." << Qt::endl;
    return false;
  }
  // The start-up itself reports an unreadable configuration (through the message boxes).
  return importer_.Start(commandLine);
}

}  // namespace qor::ctl
