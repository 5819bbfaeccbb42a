// m52904ctl config get KEY / config set KEY VALUE: the collector's main configuration.
#include <QFile>

#include "common/config_flags.h"
#include "foundation/core/qor_error.h"
#include "tools/m52904ctl/collector_ctl_commands.h"
#include "tools/m52904ctl/collector_ctl_program.h"

namespace qor::ctl {
namespace {

constexpr const char* kMasked = "*****";
const QString kPasswordProtect = QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG");
const QString kPasswordProtectPassword = QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD");

// Keys are written with "\" as in the configuration; "/" is taken too, so shells need no quoting.
QString NormalizedKey(const QString& key) { return key.trimmed().toUpper().replace(QLatin1Char('/'), QLatin1Char('\\')); }

bool IsSecretKey(const QString& key) { return key.section(QLatin1Char('\\'), -1).endsWith(QLatin1String("PASSWORD")); }

QString Shown(const QString& key, const QString& value) {
  return IsSecretKey(key) ? QString::fromLatin1(kMasked) : QLatin1Char('"') + value + QLatin1Char('"');
}

bool IsTreeNode(const QorConfiguration& config, const QString& key) {
  const QString prefix = key + QLatin1Char('\\');
  for (const QString& k : config.Keys()) {
    if (k.startsWith(prefix)) return true;
  }
  return false;
}

const cli::CliOption& PasswordFileOption() {
  static const cli::CliOption option{
      QStringLiteral("config-password-file"), 1, false, QStringLiteral("FILE"),
      QStringLiteral("file whose first line is the configuration password (else M52904_CONFIG_PASSWORD, else asked)")};
  return option;
}

// A configuration shared with the importer may be protected by the importer's password: then the
// change needs that password, checked against the settings before the change.
bool Authorized(CollectorCtlProgram& program, const cli::CliArguments& args, QString* why) {
  QorConfiguration& config = program.config();
  if (!config.ItemExists(kPasswordProtect) || !IsExactlyYes(config.item(kPasswordProtect))) return true;
  std::optional<QString> given;
  const CtlEnvironment& env = program.env();
  if (args.has(PasswordFileOption().name)) {
    QFile file(args.value(PasswordFileOption().name));
    if (!file.open(QIODevice::ReadOnly)) {
      *why = QStringLiteral("cannot read the password file %1").arg(file.fileName());
      return false;
    }
    given = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  } else if (!env.configPassword.isEmpty()) {
    given = env.configPassword;
  } else if (env.askSecret) {
    given = env.askSecret(QStringLiteral("Configuration password: "));
  }
  if (!given) {
    *why = QStringLiteral("the configuration is password protected: give the password with --config-password-file "
                          "FILE or M52904_CONFIG_PASSWORD");
    return false;
  }
  const QString stored = config.ItemExists(kPasswordProtectPassword) ? config.item(kPasswordProtectPassword) : QString();
  if (*given != stored) {
    program.log().WriteLog(QStringLiteral("Provided Current Password is invalid"), 0);
    *why = QStringLiteral("Provided Current Password is invalid; nothing was saved.");
    return false;
  }
  return true;
}

// Saves as the collector saves (encryption as configured), the password already checked.
bool Save(CollectorCtlProgram& program, QString* why) {
  QorConfiguration& config = program.config();
  const QString encrypt = QStringLiteral("OPTIONS\\ENCRYPT_PROTECT_CONFIG");
  if (config.ItemExists(encrypt)) config.setEncryptData(IsYesInAnyCase(config.item(encrypt)));
  if (config.SaveConfig()) {
    program.log().WriteLog(QStringLiteral("Configuration saved to ") + config.path(), 0);
    return true;
  }
  *why = QStringLiteral("Unable to save configuration to ") + config.path();
  return false;
}

}  // namespace

const CommandInfo kCollectorConfigGet{
    QStringLiteral("config get"),
    QStringLiteral("KEY"),
    QStringLiteral("Prints the value of one configuration key of the collector."),
    QStringLiteral("KEY is a key path such as COLLECTOR_OPTIONS\\LOG_VERBOSITY (or COLLECTOR_OPTIONS/LOG_VERBOSITY).\n"
                   "Values of password keys are printed masked. An undeclared key fails with the configuration's\n"
                   "error 10781."),
    {},
    1,
    kCollectorTool};

const CommandInfo kCollectorConfigSet{
    QStringLiteral("config set"),
    QStringLiteral("KEY VALUE [--config-password-file FILE]"),
    QStringLiteral("Sets one configuration key of the collector and saves the configuration file."),
    QStringLiteral("The file is the collector's main configuration (the importer's when shared). A file protected\n"
                   "by OPTIONS\\PASSWORD_PROTECT_CONFIG is changed only with its password. An undeclared key is\n"
                   "refused with the configuration's error 10781; tree nodes hold no value."),
    {PasswordFileOption()},
    2,
    kCollectorTool};

int RunCollectorConfigGet(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kCollectorConfigGet, args, env, &code);
  if (!parsed) return code;
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorConfigGet, args))) return Exit::kFailed;
  const QString key = NormalizedKey(parsed->positional()[0]);
  try {
    const QString value = program.config().item(key);
    program.out() << (IsSecretKey(key) ? QString::fromLatin1(kMasked) : value) << Qt::endl;
    return Exit::kOk;
  } catch (const QorError& e) {
    return Fail(env, kCollectorConfigGet, e.text());
  }
}

int RunCollectorConfigSet(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kCollectorConfigSet, args, env, &code);
  if (!parsed) return code;
  const QString key = NormalizedKey(parsed->positional()[0]);
  const QString value = parsed->positional()[1];
  QStringList logged = args;
  if (IsSecretKey(key)) logged[1] = QString::fromLatin1(kMasked);
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorConfigSet, logged))) return Exit::kFailed;
  QorConfiguration& config = program.config();
  try {
    const QString previous = config.item(key);
    if (IsTreeNode(config, key)) {
      return Fail(env, kCollectorConfigSet, key + QStringLiteral(" is a tree node and holds no value"));
    }
    QString why;
    if (!Authorized(program, *parsed, &why)) return Fail(env, kCollectorConfigSet, why);
    config.setItem(key, value);
    if (!Save(program, &why)) return Fail(env, kCollectorConfigSet, why);
    program.out() << key << " = " << Shown(key, value) << " (was " << Shown(key, previous)
                  << "); configuration saved to " << config.path() << Qt::endl;
    return Exit::kOk;
  } catch (const QorError& e) {
    return Fail(env, kCollectorConfigSet, e.text());
  }
}

}  // namespace qor::ctl
