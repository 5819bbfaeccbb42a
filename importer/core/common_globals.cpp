/*
 * Holds the importer's shared services: the activity log, rebuilt when the run mode changes, the
 * help folder and opener, the SQL date literal chosen by DbType, and the save path that applies
 * encryption and an optional password prompt before writing. ShowHelpTopic shows nothing until
 * SetHelpFilePath has run, and SqlDateLiteral returns text only once DbType is 1 or 2.
 */
#include "importer/core/common_globals.h"

#include <QFileInfo>

#include "foundation/core/qor_error.h"

#include "common/config_flags.h"
#include "common/importer_config_keys.h"

namespace qor {

CommonGlobals::CommonGlobals(QorLoggerTXT& log, QorConfiguration& config, QString programFolder)
    : log_(log),
      config_(config),
      programFolder_(std::move(programFolder)),
      activity_(std::make_unique<ActivityLog>(log, false)) {}

void CommonGlobals::setServiceMode(bool value) {
  serviceMode_ = value;
  // The sink is taken from the old log before it is destroyed and handed to the new one, so an
  // attached sink keeps receiving lines.
  ActivitySink* sink = activity_->sink();
  activity_ = std::make_unique<ActivityLog>(log_, value);
  activity_->setSink(sink);
}

void CommonGlobals::setActivitySink(ActivitySink* sink) { activity_->setSink(sink); }

void CommonGlobals::SetHelpFilePath() {
  QString folder = programFolder_;
  // A slash is added only when missing, so "/opt/q" and "/opt/q/" both give "/opt/q/help".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  helpFilePath_ = folder + QStringLiteral("help");
}

void CommonGlobals::ShowHelpTopic(const QString& topic) const {
  if (!helpOpener_ || helpFilePath_.isEmpty()) return;
  const QString page = helpFilePath_ + QLatin1Char('/') + topic + QStringLiteral(".html");
  if (QFileInfo(page).isFile()) helpOpener_(page);
}

QString CommonGlobals::SqlDateLiteral(const DateTime& date) const {
  if (DbType == 1) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Hours map to a 12-hour clock: 0 gives 12 AM, 12 gives 12 PM, 13 gives 01 PM.
    const int hour12 = date.hour() % 12 == 0 ? 12 : date.hour() % 12;
    const QString text = QStringLiteral("%1-%2-%3 %4:%5:%6 %7")
                             .arg(date.day(), 2, 10, QLatin1Char('0'))
                             .arg(QLatin1String(kMonths[date.month() - 1]))
                             .arg(date.year(), 4, 10, QLatin1Char('0'))
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(date.minute(), 2, 10, QLatin1Char('0'))
                             .arg(date.second(), 2, 10, QLatin1Char('0'))
                             .arg(date.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    return QStringLiteral("TO_DATE('") + text + QStringLiteral("','dd-Mon-yyyy HH:MI:SS AM')");
  }
  if (DbType == 2) return QLatin1Char('\'') + date.toText(DateFormat::Sql) + QLatin1Char('\'');
  return QString();
}

bool CommonGlobals::SaveConfiguration() {
  // An unchanged configuration returns false at once; only QorError is caught, so other exceptions
  // reach the caller.
  if (!config_.ChangeWasMade()) return false;
  try {
    return SaveChangedConfiguration();
  } catch (const QorError& e) {
    LogActivity(QStringLiteral("ERROR: SaveConfiguration() ") + e.text(), 0);
    return false;
  }
}

bool CommonGlobals::SaveChangedConfiguration() {
  // The encryption flag is set on every save, so changing ENCRYPT_PROTECT_CONFIG takes effect on
  // the next write.
  config_.setEncryptData(IsYesInAnyCase(config_.item(QString::fromLatin1(ImporterKeys::kEncryptProtectConfig))));
  if (IsExactlyYes(config_.item(QString::fromLatin1(ImporterKeys::kPasswordProtectConfig)))) {
    if (!passwordPrompt_) {
      LogActivity(QStringLiteral("Configuration is password protected and no password can be asked here; "
                                 "configuration not saved."),
                  0);
      return false;
    }
    const QString password = config_.item(QString::fromLatin1(ImporterKeys::kPasswordProtectConfigPassword));
    // Ask receives the stored password; a false answer returns before SaveConfig, so nothing is
    // written.
    if (!passwordPrompt_->Ask(password)) return false;
  }
  if (!config_.SaveConfig()) return false;
  LogActivity(QStringLiteral("Configuration saved to ") + config_.path(), 0);
  return true;
}

}  // namespace qor
