/*
 * Builds and serves the importer's program object. The constructor fills in the importer's default
 * name before the core is built. Start hands the object to ImporterStartup and keeps the run mode
 * it decided. Help and configuration saving work on the core's folder and configuration. The view
 * builders copy the object's shared parts (configuration, log, activity line, clock, seams, event
 * pump, sleep, file cache) into fresh structs, and their lambdas capture references into the core,
 * so a view must not outlive this object.
 */
#include "importer/core/program/importer_program.h"

#include <QFileInfo>

#include "common/config_flags.h"
#include "common/importer_config_keys.h"
#include "common/program_identity.h"
#include "foundation/core/qor_error.h"

namespace qor {
namespace {

// Sets the importer's own name only when the caller left it empty, before core_ is built, so the
// core sees the final name from its construction on.
ProgramOptions WithImporterName(ProgramOptions options) {
  if (options.programName.isEmpty()) options.programName = QString::fromLatin1(ImporterIdentity::kProgramName);
  return options;
}

}  // namespace

ImporterProgram::ImporterProgram(ProgramOptions options) : core_(WithImporterName(std::move(options))) {}

bool ImporterProgram::Start(const QString& commandLine) {
  ImporterStartup startup(*this);
  const bool started = startup.Run(commandLine);
  // Taken from the startup even when Run fails, so mode() reflects the command line after a failed
  // start too.
  mode_ = startup.mode();
  return started;
}

void ImporterProgram::SetHelpFilePath() {
  QString folder = programFolder();
  // Adds a slash only when it is missing, so a folder with or without a trailing slash gives the
  // same help path.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  helpFilePath_ = folder + QStringLiteral("help");
}

void ImporterProgram::ShowHelpTopic(const QString& topic) const {
  // Nothing is shown without an opener or before SetHelpFilePath has run, and a page that is not
  // an existing file is skipped silently.
  if (!helpOpener_ || helpFilePath_.isEmpty()) return;
  const QString page = helpFilePath_ + QLatin1Char('/') + topic + QStringLiteral(".html");
  if (QFileInfo(page).isFile()) helpOpener_(page);
}

bool ImporterProgram::SaveConfiguration() {
  // An unchanged configuration returns false without writing. A QorError thrown while saving is
  // logged at level 0 and also reported as false.
  if (!config().ChangeWasMade()) return false;
  try {
    return SaveChangedConfiguration();
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: SaveConfiguration() ") + e.text(), 0);
    return false;
  }
}

bool ImporterProgram::SaveChangedConfiguration() {
  QorConfiguration& config = this->config();
  // The encryption flag is reapplied on every save, so a change to that option in this session
  // takes effect for this write.
  config.setEncryptData(IsYesInAnyCase(config.item(QString::fromLatin1(ImporterKeys::kEncryptProtectConfig))));
  // Password protection needs exactly "YES", while encryption accepts any case. Without a prompt
  // seam the save is refused and logged.
  if (IsExactlyYes(config.item(QString::fromLatin1(ImporterKeys::kPasswordProtectConfig)))) {
    ConfigPasswordPrompt* prompt = seams_.configPassword;
    if (!prompt) {
      LogActivity(QStringLiteral("Configuration is password protected and no password can be asked here; "
                                 "configuration not saved."),
                  0);
      return false;
    }
    const QString password = config.item(QString::fromLatin1(ImporterKeys::kPasswordProtectConfigPassword));
    // The stored password is handed to the prompt, and a false answer ends the save with nothing
    // written.
    if (!prompt->Ask(password)) return false;
  }
  if (!config.SaveConfig()) return false;
  LogActivity(QStringLiteral("Configuration saved to ") + config.path(), 0);
  return true;
}

HostContext ImporterProgram::hostContext(bool serviceLike) {
  QorLoggerTXT& log = this->log();
  HostContext context(config(), secrets(), clock(), values(),
                      [&log](const QString& line, int level) { log.WriteLog(line, level); }, activity().line());
  context.msgBox = &msgBox();
  context.serviceMode = serviceLike;
  context.programFolder = programFolder();
  return context;
}

SourceServices ImporterProgram::sourceServices() {
  SourceServices services;
  services.log = &log();
  services.activity = activity().line();
  services.config = &config();
  services.clock = &clock();
  services.events = events_;
  services.dataFileKey = secrets().dataFileKey;
  services.files = files_;
  return services;
}

OpenConnectionContext ImporterProgram::openConnectionContext(bool serviceLike) {
  const ActivityLog& activity = this->activity();
  OpenConnectionContext context;
  context.serviceMode = serviceLike;
  context.logActivity = activity.line();
  // Holds the activity log by reference, so the returned context must not outlive the program.
  context.addActivityLine = [&activity](const QString& line) { activity.AppendToList(line); };
  context.progress = seams_.connectProgress;
  return context;
}

ImportEnvironment ImporterProgram::importEnvironment(ImportHost& host, bool serviceLike) {
  ImportEnvironment env(config(), activity(), msgBox(), clock(), host, state_);
  env.events = events_;
  // The seams are copied, so later setters on this object do not change an environment already
  // built.
  env.seams = seams_;
  env.serviceMode = serviceLike;
  env.sleep = sleep_;
  return env;
}

}  // namespace qor
