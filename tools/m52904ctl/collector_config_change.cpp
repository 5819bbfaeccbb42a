/*
 * Decides whether the tool may change the collector's configuration and then saves it as the
 * collector would. Both functions work on program.config(). AuthorizeCollectorConfigChange
 * compares a password from a file, the environment or a prompt with the stored one, and
 * SaveCollectorConfiguration applies the encryption setting before writing. Each reports success
 * as a bool and a reason through *why.
 */
#include "tools/m52904ctl/collector_config_change.h"

#include <QFile>

#include "common/config_flags.h"
#include "tools/m52904ctl/collector_ctl_program.h"

namespace qor::ctl {
namespace {

// Configuration keys use a backslash between section and item.
const QString kPasswordProtect = QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG");
const QString kPasswordProtectPassword = QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD");

}  // namespace

// The function-local static builds one option on first use; every subcommand shares that instance
// and its name.
const cli::CliOption& CollectorConfigPasswordFileOption() {
  static const cli::CliOption option{
      QStringLiteral("config-password-file"), 1, false, QStringLiteral("FILE"),
      QStringLiteral("file whose first line is the configuration password (else M52904_CONFIG_PASSWORD, else asked)")};
  return option;
}

bool AuthorizeCollectorConfigChange(CollectorCtlProgram& program, const cli::CliArguments& args, QString* why) {
  QorConfiguration& config = program.config();
  // Protection applies only when the key exists and IsExactlyYes accepts its value; otherwise any
  // change is allowed without a password.
  if (!config.ItemExists(kPasswordProtect) || !IsExactlyYes(config.item(kPasswordProtect))) return true;
  std::optional<QString> given;
  const CtlEnvironment& env = program.env();
  if (args.has(CollectorConfigPasswordFileOption().name)) {
    QFile file(args.value(CollectorConfigPasswordFileOption().name));
    if (!file.open(QIODevice::ReadOnly)) {
      *why = QStringLiteral("cannot read the password file %1").arg(file.fileName());
      return false;
    }
    // Only the first line is read, and CR and LF are stripped, so a file with Windows line endings
    // still matches; an empty file gives an empty password, not a missing one.
    given = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  } else if (!env.configPassword.isEmpty()) {
    given = env.configPassword;
  } else if (env.askSecret) {
    given = env.askSecret(QStringLiteral("Configuration password: "));
  }
  // given stays empty only when no file was given, no environment password is set and no prompt is
  // available.
  if (!given) {
    *why = QStringLiteral("the configuration is password protected: give the password with --config-password-file "
                          "FILE or M52904_CONFIG_PASSWORD");
    return false;
  }
  // With no stored password, the given one is compared with an empty string.
  const QString stored = config.ItemExists(kPasswordProtectPassword) ? config.item(kPasswordProtectPassword) : QString();
  if (*given != stored) {
    program.log().WriteLog(QStringLiteral("Provided Current Password is invalid"), 0);
    *why = QStringLiteral("Provided Current Password is invalid; nothing was saved.");
    return false;
  }
  return true;
}

bool SaveCollectorConfiguration(CollectorCtlProgram& program, QString* why) {
  QorConfiguration& config = program.config();
  const QString encrypt = QStringLiteral("OPTIONS\\ENCRYPT_PROTECT_CONFIG");
  // Encryption follows ENCRYPT_PROTECT_CONFIG, with "yes" in any case, only when that key exists;
  // otherwise the setting the configuration already holds is kept.
  if (config.ItemExists(encrypt)) config.setEncryptData(IsYesInAnyCase(config.item(encrypt)));
  if (config.SaveConfig()) {
    program.log().WriteLog(QStringLiteral("Configuration saved to ") + config.path(), 0);
    return true;
  }
  *why = QStringLiteral("Unable to save configuration to ") + config.path();
  return false;
}

}  // namespace qor::ctl
