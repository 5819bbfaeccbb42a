/*
 * Checks the configuration password before a change and then saves the changed configuration.
 * AuthorizeConfigChange reads the protection flag from the loaded configuration. When the flag is
 * on, it gets a password through GivenPassword and compares it with the stored one.
 * SaveAuthorizedConfiguration must come after a successful AuthorizeConfigChange. For the length
 * of the importer's save, it installs a prompt that answers yes to every question, and then
 * removes it.
 */
#include "tools/m30871ctl/config_change.h"

#include <QFile>

#include "common/config_flags.h"
#include "common/importer_config_keys.h"
#include "tools/m30871ctl/ctl_program.h"

namespace qor::ctl {
namespace {

// Sources are tried in a fixed order: the password file first, then the environment value, then
// the interactive askSecret prompt. On failure it returns nullopt and fills *why, so callers must
// pass a non-null why.
std::optional<QString> GivenPassword(const cli::CliArguments& args, const CtlEnvironment& env, QString* why) {
  if (args.has(ConfigPasswordFileOption().name)) {
    QFile file(args.value(ConfigPasswordFileOption().name));
    if (!file.open(QIODevice::ReadOnly)) {
      *why = QStringLiteral("cannot read the password file %1").arg(file.fileName());
      return std::nullopt;
    }
    // Only the first line of the file counts; CR and LF are stripped, so a file ending in "\r\n"
    // gives the same password as one ending in "\n".
    return QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  }
  if (!env.configPassword.isEmpty()) return env.configPassword;
  if (env.askSecret) {
    // When askSecret is set but yields no value, the lookup falls through to the error below.
    if (auto typed = env.askSecret(QStringLiteral("Configuration password: "))) return typed;
  }
  *why = QStringLiteral("the configuration is password protected: give the password with --config-password-file "
                        "FILE or M30871_CONFIG_PASSWORD");
  return std::nullopt;
}

// The password was checked by AuthorizeConfigChange against the settings before the change.
class AlreadyVerified final : public ConfigPasswordPrompt {
 public:
  // Returns true for every question, so the importer's save does not ask for the password a second
  // time after AuthorizeConfigChange has checked it.
  bool Ask(const QString&) override { return true; }
};

}  // namespace

const cli::CliOption& ConfigPasswordFileOption() {
  static const cli::CliOption option{
      QStringLiteral("config-password-file"), 1, false, QStringLiteral("FILE"),
      QStringLiteral("file whose first line is the configuration password (else M30871_CONFIG_PASSWORD, else asked)")};
  return option;
}

bool AuthorizeConfigChange(CtlProgram& program, const cli::CliArguments& args, QString* why) {
  QorConfiguration& config = program.config();
  // Protection is on only when IsExactlyYes accepts the flag's value; any other value lets the
  // change through without asking for a password.
  if (!IsExactlyYes(config.item(QString::fromLatin1(ImporterKeys::kPasswordProtectConfig)))) return true;
  const auto password = GivenPassword(args, program.env(), why);
  if (!password) return false;
  if (*password != config.item(QString::fromLatin1(ImporterKeys::kPasswordProtectConfigPassword))) {
    // The failed attempt is written to the importer's log as well as returned in *why.
    program.log().WriteLog(QStringLiteral("Provided Current Password is invalid"), 0);
    *why = QStringLiteral("Provided Current Password is invalid; nothing was saved.");
    return false;
  }
  return true;
}

bool SaveAuthorizedConfiguration(CtlProgram& program, QString* why) {
  AlreadyVerified verified;
  // The prompt object lives on this stack frame, so the pointer is reset right after the save;
  // leaving it installed would leave the importer pointing at a destroyed object.
  program.importer().setConfigPasswordPrompt(&verified);
  const bool saved = program.importer().SaveConfiguration();
  program.importer().setConfigPasswordPrompt(nullptr);
  if (saved) return true;
  *why = QStringLiteral("Unable to save configuration to ") + program.config().path();
  return false;
}

}  // namespace qor::ctl
