#include "tools/m30871ctl/ctl_program.h"

#include <QDir>
#include <QFileInfo>

#include "common/program_identity.h"
#include "importer/core/importer_startup.h"

namespace qor::ctl {

class CtlProgram::ConsolePresenter final : public MessageBoxPresenter {
 public:
  ConsolePresenter(QTextStream& err, QorLoggerTXT& log) : err_(err), log_(log) {}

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

CtlProgram::CtlProgram(const CtlEnvironment& env)
    : env_(env),
      clock_(env.clock ? env.clock : &systemClock_),
      folder_(QDir::cleanPath(QDir(env.home).absolutePath())),
      secrets_(Secrets::read(folder_)),
      log_(std::make_unique<QorLoggerTXT>(*clock_, folder_, QString::fromLatin1(ImporterIdentity::kProgramName))),
      config_(secrets_.configKey),
      globals_(std::make_unique<CommonGlobals>(*log_, config_, folder_)),
      presenter_(std::make_unique<ConsolePresenter>(*env.err, *log_)) {
  msgBox_.setPresenter(presenter_.get());
}

CtlProgram::~CtlProgram() { log_->closeLog(); }

bool CtlProgram::Start(const QString& commandLine) {
  if (!QFileInfo(folder_).isDir()) {
    err() << "The importer's program folder " << folder_
          << " does not exist. Set M30871_HOME to the folder holding m30871.xml." << Qt::endl;
    return false;
  }
  ImporterProgramContext context{*log_,  msgBox_,  config_, netInfo_, *globals_, *clock_,
                                 secrets_, folder_, QString::fromLatin1(ImporterIdentity::kProgramName)};
  ImporterStartup startup(context);
  // The start-up itself reports an unreadable configuration (through the message boxes).
  return startup.Run(commandLine);
}

}  // namespace qor::ctl
