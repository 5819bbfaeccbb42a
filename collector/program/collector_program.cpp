/*
 * Builds and starts the collector's program object. StartUp runs the steps in a fixed order: log
 * set-up, proxy read, main configuration chosen and read, log settings clamped, diagnostics, then
 * the source reader made and initialised. Start adds the run-mode decision on top of this. A
 * failed configuration read returns False after a message box, and a QorError anywhere in start-up
 * is logged as an activity line and also returns False. After start-up, callers save either
 * configuration when it changed, ask the service's status through the ServiceControl, and open
 * help pages.
 */
#include "collector/program/collector_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "common/collector_config_keys.h"
#include "common/importer_config_keys.h"
#include "common/config_flags.h"
#include "common/program_identity.h"
#include "common/value_conversions.h"
#include "foundation/core/qor_error.h"
#include "foundation/host/common_collector_utilities.h"
#include "foundation/service/qornt_svc_cm.h"
#include "foundation/service/systemd_service_control.h"

namespace qor {
namespace {

QString Key(const char* key) { return QString::fromLatin1(key); }

QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A number clamped into [low, high]; fallback for anything that is not a number.
int32_t ClampedNumber(const QString& text, int32_t low, int32_t high, int32_t fallback) {
  const auto n = NumberOfText(text);
  if (!n) return fallback;
  // The number is clamped as a double before it becomes an int32, so huge numbers cannot overflow.
  // For example, "12" in 0..9 gives 9, "-3" gives 0, and text NumberOfText cannot read gives the
  // fallback, as does a failed ToInt32.
  return ToInt32(std::clamp(*n, static_cast<double>(low), static_cast<double>(high))).value_or(fallback);
}

// Stores a corrected value back, leaving the change flag alone when the text is already right.
void StoreBack(QorConfiguration& config, const char* key, const QString& value) {
  // For example, "05" read as verbosity is stored back as "5", while "5" is left untouched.
  if (config.item(Key(key)) != value) config.setItem(Key(key), value);
}

QString WithSlash(QString folder) {
  // "/opt/x" and "/opt/x/" both give "/opt/x/".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

ProgramOptions WithCollectorName(ProgramOptions options) {
  if (options.programName.isEmpty()) options.programName = QString::fromLatin1(CollectorIdentity::kProgramName);
  return options;
}

}  // namespace

CollectorProgram::CollectorProgram(ProgramOptions options, ServiceControl* serviceControl)
    : core_(WithCollectorName(std::move(options))), serviceControl_(serviceControl) {
  // When no ServiceControl is handed in, a systemd one is made and owned here; ServiceRunning uses
  // the raw pointer in both cases.
  if (!serviceControl_) {
    ownServiceControl_ = std::make_unique<SystemdServiceControl>();
    serviceControl_ = ownServiceControl_.get();
  }
}

CollectorProgram::~CollectorProgram() = default;

int16_t CollectorProgram::EffectiveVerbosity(const QString& value) {
  // "15" gives 9, and text that is not a number gives 0.
  return static_cast<int16_t>(ClampedNumber(value, 0, 9, 0));
}

// "3" gives 7, "5000" gives 1000, and unreadable text gives 30 days.
int32_t CollectorProgram::EffectiveKeepLogsFor(const QString& value) { return ClampedNumber(value, 7, 1000, 30); }

QString CollectorProgram::proxyPath() const { return WithSlash(programFolder()) + programName() + QStringLiteral(".proxy.xml"); }

QString CollectorProgram::ownConfigurationPath() const {
  return WithSlash(programFolder()) + programName() + QStringLiteral(".xml");
}

bool CollectorProgram::Start(const QString& commandLine) {
  // Service mode is on only when the whole command line is NTSERVICE in any case. StartUp catches
  // its own QorErrors, so the try below guards only the mode decision.
  if (!StartUp(commandLine, CommandLineIs(commandLine, "NTSERVICE"))) return false;
  try {
    // The lambda defers the status query, so DecideCollectorRunMode can ask the service only when
    // the command line leaves the mode open.
    mode_ = DecideCollectorRunMode(commandLine, proxy_.item(Key(CollectorKeys::kProxyStartAsService)),
                                   [this] { return ServiceRunning(serviceName()); });
    return true;
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: Main(): ") + e.text(), 0);
    return false;
  }
}

// Runs in non-service mode and leaves mode_ at its default of Tray.
bool CollectorProgram::StartWithoutWindow(const QString& commandLine) { return StartUp(commandLine, false); }

bool CollectorProgram::StartUp(const QString& commandLine, bool serviceMode) {
  try {
    core_.setServiceMode(serviceMode);
    core_.SetUpLog(QString::fromLatin1(kLogPostfix));
    core_.netInfo().GetNetInfo();
    WriteBanner();
    core_.AttachLog();
    proxy_.setLogHandler(&log());
    // Each step needs the ones before it: the proxy decides the main configuration's path, that
    // file supplies the log settings, and the reader is made from the configuration as it stands
    // after them.
    if (!ReadProxyConfiguration()) return false;
    ChooseMainConfiguration();
    if (!ReadMainConfiguration()) return false;
    ApplyLogSettings();
    WriteDiagnostics(commandLine);
    config().dumpConfiguration();
    MakeReader();
    reader_->Init();
    return true;
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: Main(): ") + e.text(), 0);
    return false;
  }
}

void CollectorProgram::WriteBanner() {
  using namespace CollectorIdentity;
  QorLoggerTXT& log = this->log();
  log.WriteLog(QString::fromLatin1(kDescription), 0);
  log.WriteLog(QStringLiteral("%1 version %2 (Build %3)")
                   .arg(QLatin1String(kApplicationTitle), VersionText(), QLatin1String(kBuildNumber)),
               0);
  log.WriteLog(QStringLiteral("Build Numbers : %1 (Application)").arg(QLatin1String(kBuildNumber)), 0);
  log.WriteLog(QStringLiteral("ID: ") + QLatin1String(kProductNumber), 0);
  log.WriteLog(QStringLiteral("Running on ") + core_.netInfo().AllTextDump(), 0);
  // Warnings gathered with the secrets go to the log at level 0.
  for (const QString& warning : core_.secrets().warnings) log.WriteLog(warning, 0);
}

bool CollectorProgram::ReadProxyConfiguration() {
  proxy_.setPath(proxyPath());
  DefineCollectorProxyKeys(proxy_);
  // A failed read shows the message box with the path and returns False, which stops StartUp.
  if (proxy_.ReadConfig()) return true;
  core_.msgBox().QorMsgBox(QStringLiteral("Unable to read proxy configuration at ") + proxy_.path(),
                           MsgBox::kExclamation,
                           QStringLiteral("Unable to start ") + QLatin1String(CollectorIdentity::kApplicationTitle));
  return false;
}

QString CollectorProgram::FindInterfaceConfigFile() const {
  try {
    const QString parent = CommonCollectorUtilities::ParentFolderPath(programFolder());
    // No parent folder, no matching file, or a QorError from either lookup gives the empty text,
    // and the caller then keeps the own file.
    if (parent.isEmpty()) return {};
    const QString name = CommonCollectorUtilities::FindFirstFileMatching(parent + QStringLiteral("m*.xml"));
    if (name.isEmpty()) return {};
    return parent + name;
  } catch (const QorError&) {
    return {};
  }
}

void CollectorProgram::ChooseMainConfiguration() {
  QString path = ownConfigurationPath();
  // sharedConfiguration_ is set only when a file was actually found; that flag makes
  // ReadMainConfiguration declare the importer's keys too.
  if (IsExactlyYes(proxy_.item(Key(CollectorKeys::kProxyUseInterfaceConfig)))) {
    const QString shared = FindInterfaceConfigFile();
    if (!shared.isEmpty()) {
      path = shared;
      sharedConfiguration_ = true;
    } else {
      log().WriteLog(QStringLiteral("Warning: Unable to read the Interface's configuration file. \r\n"
                                    "Using local configuration file instead."),
                     0);
    }
  }
  // Only the key and path are set here; the file is read later, after the keys are declared.
  config().setConfigurationKey(core_.secrets().configKey);
  config().setPath(path);
}

bool CollectorProgram::ReadMainConfiguration() {
  QorConfiguration& config = this->config();
  DefineCommonCollectorSettings(config, programFolder());
  DefineCustomCollectorSettings(config);
  // Only declared keys are read and saved: without the importer's declarations a save from here
  // would drop the importer's settings from the shared file.
  if (sharedConfiguration_) {
    // chopped(1) drops the last character of the parent path, the separator that
    // FindInterfaceConfigFile joins file names onto.
    DefineAllImporterKeys(config, clock().now(), CommonCollectorUtilities::ParentFolderPath(programFolder()).chopped(1));
  }
  if (config.ReadConfig()) return true;
  core_.msgBox().QorMsgBox(QStringLiteral("Unable to read configuration at ") + config.path(), MsgBox::kExclamation,
                           QStringLiteral("Unable to start ") + QLatin1String(CollectorIdentity::kApplicationTitle));
  return false;
}

void CollectorProgram::ApplyLogSettings() {
  QorConfiguration& config = this->config();
  QorLoggerTXT& log = this->log();
  const int16_t verbosity = EffectiveVerbosity(config.item(Key(CollectorKeys::kLogVerbosity)));
  // The clamped values are written back so that SaveConfiguration, which saves only after a
  // change, stores the corrected text.
  StoreBack(config, CollectorKeys::kLogVerbosity, QString::number(verbosity));
  log.setVerbosity(verbosity);
  log.AssertVerbosity();
  const int32_t keepDays = EffectiveKeepLogsFor(config.item(Key(CollectorKeys::kKeepLogsFor)));
  StoreBack(config, CollectorKeys::kKeepLogsFor, QString::number(keepDays));
  log.LSM_Init(keepDays);
  log.LSM_Run();
}

void CollectorProgram::WriteDiagnostics(const QString& commandLine) {
  QorLoggerTXT& log = this->log();
  const bool service = ServiceMode();
  log.WriteLog(QStringLiteral("PATH=") + programFolder(), 2);
  log.WriteLog(QStringLiteral("EXENAME=") + programName(), 2);
  log.WriteLog(QStringLiteral("COMMAND=") + commandLine, 2);
  // The thread ID is logged as a number by casting the handle to an integer.
  log.WriteLog(QStringLiteral("THREAD_ID=") + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())),
               2);
  log.WriteLog(QStringLiteral("TASK_VISIBLE=") + TrueFalse(!service), 2);
  log.WriteLog(QStringLiteral("TASK_UNATTENTED_APP=") + TrueFalse(service), 2);
  log.WriteLog(QStringLiteral("HINSTANCE=") + QString::number(QCoreApplication::applicationPid()), 2);
}

void CollectorProgram::MakeReader() {
  CollectorSourceServices services{config(), log(), core_.msgBox(), clock(), {}};
  services.logActivity = core_.activity().line();
  services.programFolder = programFolder();
  services.dataFileKey = core_.secrets().dataFileKey;
  services.program = ProgramIdentity{QString::fromLatin1(CollectorIdentity::kApplicationTitle), programName(),
                                     CollectorIdentity::VersionText(), programFolder()};
  services.host = &core_.netInfo();
  // events_ is read here, which is why the event pump must be set before Start().
  services.events = events_;
  services.serviceMode = ServiceMode();
  services.productName = QString::fromLatin1(CollectorIdentity::kProductNumber);
  reader_ = std::make_unique<CustomCollectorSourceReader>(services);
}

QString CollectorProgram::serviceName() const {
  return proxy_.item(Key(kProxyInstanceServiceName));
}

bool CollectorProgram::ServiceRunning(const QString& serviceName) {
  try {
    // A manager is built for each call over the injected or owned ServiceControl. A QorError from
    // it is logged and counts as not running.
    QorntSvcCM manager(*serviceControl_);
    const QString status = manager.ServiceStatus(QString(), serviceName);
    log().WriteLog(QStringLiteral("ServiceStatus = ") + status, 0);
    // Only an exact match with kRunning counts; any other status text gives False.
    return status == QorntSvcCM::kRunning;
  } catch (const QorError& e) {
    log().WriteLog(QStringLiteral("ERROR: ServiceRunning() - ") + e.text(), 0);
    return false;
  }
}

bool CollectorProgram::SaveConfiguration() {
  QorConfiguration& config = this->config();
  if (!config.ChangeWasMade()) return true;
  try {
    const QString encryptKey = QString::fromLatin1(ImporterKeys::kEncryptProtectConfig);
    const QString passwordKey = QString::fromLatin1(ImporterKeys::kPasswordProtectConfig);
    // Encryption is touched only when the key exists. Text that IsYesInAnyCase accepts turns it
    // on, and any other text turns it off.
    if (config.ItemExists(encryptKey)) config.setEncryptData(IsYesInAnyCase(config.item(encryptKey)));
    // Password protection needs the exact text YES, unlike encryption.
    if (config.ItemExists(passwordKey) && IsExactlyYes(config.item(passwordKey))) {
      if (!passwordPrompt_) {
        LogActivity(QStringLiteral("Configuration is password protected and no password can be asked here; "
                                   "configuration not saved."),
                    0);
        return false;
      }
      const QString storedKey = QString::fromLatin1(ImporterKeys::kPasswordProtectConfigPassword);
      // The stored password, or the empty text when that key is absent, is handed to the prompt. A
      // refusal returns False without saving and without an activity line.
      if (!passwordPrompt_(config.ItemExists(storedKey) ? config.item(storedKey) : QString())) return false;
    }
    // A failed save returns False with no activity line; only a successful save is logged.
    if (!config.SaveConfig()) return false;
    LogActivity(QStringLiteral("Configuration saved to ") + config.path(), 0);
    return true;
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: SaveConfiguration() ") + e.text(), 0);
    return false;
  }
}

QString CollectorProgram::helpFolder() const {
  // Installed, the collector lives in the importer's folder and shares its help pages.
  const QString own = WithSlash(programFolder()) + QStringLiteral("help");
  // The own help folder wins when it exists. Otherwise the parent's is used if it exists, else the
  // own path is returned even though it is missing, and ShowHelpTopic then finds no page.
  if (QFileInfo(own).isDir()) return own;
  const QString parent = QFileInfo(programFolder()).dir().filePath(QStringLiteral("help"));
  return QFileInfo(parent).isDir() ? parent : own;
}

void CollectorProgram::ShowHelpTopic(const QString& topic) const {
  if (!helpOpener_) return;
  // For example, topic "setup" looks for "<help folder>/setup.html" and opens it only if that file
  // exists.
  const QString page = helpFolder() + u'/' + topic + QStringLiteral(".html");
  if (QFileInfo(page).isFile()) helpOpener_(page);
}

bool CollectorProgram::SaveProxyConfiguration() {
  // An unchanged proxy configuration is not written and counts as saved.
  if (!proxy_.ChangeWasMade()) return true;
  if (!proxy_.SaveConfig()) return false;
  LogActivity(QStringLiteral("Proxy Configuration saved to ") + proxy_.path(), 0);
  return true;
}

}  // namespace qor
