/*
 * Runs the importer's windowless start-up on an ImporterProgram. Run fixes the run mode and
 * service flag first, because the log set-up depends on them. It then sets up and announces the
 * log, points the configuration at its file and key, declares every key and reads it. Only after a
 * successful read are the log settings clamped, stored back and applied, the diagnostics written
 * and the help path set. The static helpers (run mode, configuration path, captions, clamps) need
 * no program object, so windows and tests can call them directly.
 */
#include "importer/core/program/importer_startup.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "common/config_flags.h"
#include "common/importer_config_keys.h"
#include "common/program_identity.h"
#include "common/value_conversions.h"
#include "importer/core/program/importer_program.h"

namespace qor {
namespace {

QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A number clamped into [low, high] and rounded half to even; fallback for anything else.
int32_t ClampedNumber(const QString& text, int32_t low, int32_t high, int32_t fallback) {
  // Text that is not a number gives the fallback, and a number outside the range is pulled to the
  // nearest bound. For verbosity, "15" gives 9 and "abc" gives 0; for keep-logs, "-3" gives 7.
  // value_or keeps the fallback if the clamped number still cannot become an int32.
  const auto n = NumberOfText(text);
  if (!n) return fallback;
  return ToInt32(std::clamp(*n, static_cast<double>(low), static_cast<double>(high))).value_or(fallback);
}

// Stores a corrected value back, leaving the change flag alone when the text is already right.
void StoreBack(QorConfiguration& config, const char* key, const QString& value) {
  // Comparing first keeps the change flag untouched when the stored text already equals the
  // corrected value, so re-reading a correct configuration does not make SaveConfiguration write.
  if (config.item(QString::fromLatin1(key)) != value) config.setItem(QString::fromLatin1(key), value);
}

}  // namespace

ImporterRunMode ImporterStartup::RunModeOf(const QString& commandLine) {
  // Only a whole-line match after upper-casing counts: "ntservice" is service mode, while "
  // NTSERVICE" and "NTSERVICE /x" are interactive.
  return commandLine.toUpper() == QLatin1String("NTSERVICE") ? ImporterRunMode::Service
                                                             : ImporterRunMode::Interactive;
}

QString ImporterStartup::ConfigurationPathFor(const QString& programFolder, const QString& programName) {
  QString folder = programFolder;
  // A folder of "/srv/m" and the name "m30871" give "/srv/m/m30871.xml", and "/srv/m/" gives the
  // same.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + programName + QStringLiteral(".xml");
}

QString ImporterStartup::ServiceCaption() { return QString::fromLatin1(ImporterIdentity::kProductNumber); }

QString ImporterStartup::InteractiveCaption() {
  return QLatin1String(ImporterIdentity::kProductCode) + QLatin1Char(' ') + QLatin1String(ImporterIdentity::kDescription) +
         QStringLiteral(" v") +
         ImporterIdentity::VersionText() + QStringLiteral(" - Interactive Mode");
}

int16_t ImporterStartup::EffectiveVerbosity(const QString& value) {
  // Verbosity is limited to 0..9 with fallback 0, so "4" gives 4 and "12" gives 9.
  return static_cast<int16_t>(ClampedNumber(value, 0, 9, 0));
}

int32_t ImporterStartup::EffectiveKeepLogsFor(const QString& value) { return ClampedNumber(value, 7, 1000, 30); }

bool ImporterStartup::Run(const QString& commandLine) {
  mode_ = RunModeOf(commandLine);
  // Service mode must be set before SetUpLog, which picks the "_ntservice" or "_interactive"
  // postfix from it.
  program_.setServiceMode(mode_ == ImporterRunMode::Service);
  SetUpLog();
  program_.netInfo().GetNetInfo();
  WriteBanner();
  program_.core().AttachLog();
  QorConfiguration& config = program_.config();
  // The key and path are set before the keys are declared and the file is read, since the read
  // works on that path.
  config.setConfigurationKey(program_.secrets().configKey);
  config.setPath(ConfigurationPathFor(program_.programFolder(), program_.programName()));
  DefineAllImporterKeys(config, program_.clock().now(), program_.programFolder());
  // After a failed read the message has already been shown. Run returns false with log settings,
  // diagnostics and the help path left untouched.
  if (!ReadConfiguration()) return false;
  ApplyLogSettings();
  WriteDiagnostics(commandLine);
  program_.SetHelpFilePath();
  // The help path is known only after SetHelpFilePath, so it is logged here at diagnostic level 2
  // rather than with the other diagnostics.
  program_.log().WriteLog(QStringLiteral("HELPFILE=") + program_.helpFilePath(), 2);
  config.dumpConfiguration();
  return true;
}

void ImporterStartup::SetUpLog() {
  program_.core().SetUpLog(program_.ServiceMode() ? QStringLiteral("_ntservice") : QStringLiteral("_interactive"));
}

void ImporterStartup::WriteBanner() {
  using namespace ImporterIdentity;
  QorLoggerTXT& log = program_.log();
  log.WriteLog(QString::fromLatin1(kDescription), 0);
  log.WriteLog(QStringLiteral("%1 version %2 (Build %3)")
                   .arg(QLatin1String(kApplicationTitle), VersionText(), QLatin1String(kBuildNumber)),
               0);
  log.WriteLog(QStringLiteral("Build Numbers : %1 (Application)  %2 (Type) %3 (Platform)")
                   .arg(QLatin1String(kBuildNumber))
                   .arg(kBuildType)
                   .arg(kBuildPlatform),
               0);
  log.WriteLog(QStringLiteral("ID: ") + QLatin1String(kProductNumber), 0);
  log.WriteLog(QStringLiteral("Running on ") + program_.netInfo().AllTextDump(), 0);
  // Warnings collected with the secrets are written at level 0, like the rest of the banner.
  for (const QString& warning : program_.secrets().warnings) log.WriteLog(warning, 0);
}

bool ImporterStartup::ReadConfiguration() {
  QorConfiguration& config = program_.config();
  if (config.ReadConfig()) return true;
  // Names the path that was tried and uses the application title in the caption.
  program_.msgBox().QorMsgBox(QStringLiteral("Unable to read configuration at ") + config.path(), MsgBox::kExclamation,
                              QStringLiteral("Unable to start ") + QLatin1String(ImporterIdentity::kApplicationTitle));
  return false;
}

void ImporterStartup::ApplyLogSettings() {
  QorConfiguration& config = program_.config();
  QorLoggerTXT& log = program_.log();
  const int16_t verbosity = EffectiveVerbosity(config.item(QString::fromLatin1(ImporterKeys::kLogVerbosity)));
  // The corrected value is written back so the configuration shows what the log really uses.
  StoreBack(config, ImporterKeys::kLogVerbosity, QString::number(verbosity));
  log.setVerbosity(verbosity);
  log.AssertVerbosity();

  const int32_t keepDays = EffectiveKeepLogsFor(config.item(QString::fromLatin1(ImporterKeys::kKeepLogsFor)));
  StoreBack(config, ImporterKeys::kKeepLogsFor, QString::number(keepDays));
  // Retention is limited to 7..1000 days (fallback 30) before the housekeeping runs, so a stored
  // "3" keeps seven days.
  log.LSM_Init(keepDays);
  log.LSM_Run();

  // Applied from the freshly read flag, accepting "YES" in any case. SaveConfiguration applies it
  // again before each write.
  config.setEncryptData(IsYesInAnyCase(config.item(QString::fromLatin1(ImporterKeys::kEncryptProtectConfig))));
}

void ImporterStartup::WriteDiagnostics(const QString& commandLine) {
  QorLoggerTXT& log = program_.log();
  const bool service = program_.ServiceMode();
  log.WriteLog(QStringLiteral("PATH=") + program_.programFolder(), 2);
  log.WriteLog(QStringLiteral("EXENAME=") + program_.programName(), 2);
  log.WriteLog(QStringLiteral("COMMAND=") + commandLine, 2);
  log.WriteLog(QStringLiteral("THREAD_ID=") +
                   QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())),
               2);
  // The two flags are opposites: interactive mode writes TASK_VISIBLE=True and
  // TASK_UNATTENTED_APP=False, and service mode the reverse.
  log.WriteLog(QStringLiteral("TASK_VISIBLE=") + TrueFalse(!service), 2);
  log.WriteLog(QStringLiteral("TASK_UNATTENTED_APP=") + TrueFalse(service), 2);
  // The HINSTANCE line carries the process id.
  log.WriteLog(QStringLiteral("HINSTANCE=") + QString::number(QCoreApplication::applicationPid()), 2);
}

}  // namespace qor
