// m52904ctl config get KEY / config set KEY VALUE: the collector's main configuration.
#include "foundation/core/qor_error.h"
#include "tools/m52904ctl/collector_config_change.h"
#include "tools/m52904ctl/collector_ctl_commands.h"
#include "tools/m52904ctl/collector_ctl_program.h"

namespace qor::ctl {
namespace {

// Printed in place of any password value, both by config get and in config set's report.
constexpr const char* kMasked = "*****";

// Keys are written with "\" as in the configuration; "/" is taken too, so shells need no quoting.
QString NormalizedKey(const QString& key) { return key.trimmed().toUpper().replace(QLatin1Char('/'), QLatin1Char('\\')); }

// Only the last path segment is tested, after normalising to upper case. For example,
// OPTIONS\PASSWORD_PROTECT_CONFIG_PASSWORD is secret, while OPTIONS\PASSWORD_PROTECT_CONFIG is
// not.
bool IsSecretKey(const QString& key) { return key.section(QLatin1Char('\\'), -1).endsWith(QLatin1String("PASSWORD")); }

QString Shown(const QString& key, const QString& value) {
  // Non-secret values are shown in double quotes, so an empty value prints as "".
  return IsSecretKey(key) ? QString::fromLatin1(kMasked) : QLatin1Char('"') + value + QLatin1Char('"');
}

// A key is a tree node when some other key continues it after a backslash. For example, OPTIONS is
// a node when OPTIONS\PASSWORD_PROTECT_CONFIG exists. Each call scans every key.
bool IsTreeNode(const QorConfiguration& config, const QString& key) {
  const QString prefix = key + QLatin1Char('\\');
  for (const QString& k : config.Keys()) {
    if (k.startsWith(prefix)) return true;
  }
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
    {CollectorConfigPasswordFileOption()},
    2,
    kCollectorTool};

int RunCollectorConfigGet(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kCollectorConfigGet, args, env, &code);
  if (!parsed) return code;
  CollectorCtlProgram program(env);
  // The configuration is loaded by Start; a failed start has already printed its reason, so only
  // the exit code is returned here.
  if (!program.Start(CommandLineForLog(kCollectorConfigGet, args))) return Exit::kFailed;
  const QString key = NormalizedKey(parsed->positional()[0]);
  try {
    // item throws QorError for an undeclared key; the catch below turns it into a failure exit
    // with the configuration's message.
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
  // The value of a password key is replaced by the mask in the command line written to the log.
  if (IsSecretKey(key)) logged[1] = QString::fromLatin1(kMasked);
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorConfigSet, logged))) return Exit::kFailed;
  QorConfiguration& config = program.config();
  try {
    // Read first: an undeclared key throws here, before any password check or change. The old
    // value is kept for the report.
    const QString previous = config.item(key);
    if (IsTreeNode(config, key)) {
      return Fail(env, kCollectorConfigSet, key + QStringLiteral(" is a tree node and holds no value"));
    }
    QString why;
    // The password is checked before setItem, so it is checked against the settings as they were.
    // This matters when the key being set is the protection flag or its password.
    if (!AuthorizeCollectorConfigChange(program, *parsed, &why)) return Fail(env, kCollectorConfigSet, why);
    config.setItem(key, value);
    // setItem changes only the loaded configuration; nothing reaches the file unless this save
    // succeeds.
    if (!SaveCollectorConfiguration(program, &why)) return Fail(env, kCollectorConfigSet, why);
    // Both the new and the old value go through Shown, so a password is masked on both sides of
    // the report.
    program.out() << key << " = " << Shown(key, value) << " (was " << Shown(key, previous)
                  << "); configuration saved to " << config.path() << Qt::endl;
    return Exit::kOk;
  } catch (const QorError& e) {
    return Fail(env, kCollectorConfigSet, e.text());
  }
}

}  // namespace qor::ctl
