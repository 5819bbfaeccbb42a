// m30871ctl config get KEY / config set KEY VALUE
#include "foundation/core/qor_error.h"
#include "tools/m30871ctl/config_change.h"
#include "common/importer_config_keys.h"
#include "tools/m30871ctl/ctl_commands.h"
#include "tools/m30871ctl/ctl_program.h"

namespace qor::ctl {
namespace {

// Stands in for the value of any key whose last segment ends in PASSWORD, both on screen and in
// the logged command line.
constexpr const char* kMasked = "*****";
// Checked only for the configuration-protection password key; other password keys take any length.
constexpr int kMinimumPasswordLength = 5;

// Keys are written with "\" as in the configuration; "/" is taken too, so shells need no quoting.
QString NormalizedKey(const QString& key) { return key.trimmed().toUpper().replace(QLatin1Char('/'), QLatin1Char('\\')); }

// Only the last segment counts: OPTIONS\DB_PASSWORD is secret, while a key whose PASSWORD segment
// sits higher in the path is not.
bool IsSecretKey(const QString& key) { return key.section(QLatin1Char('\\'), -1).endsWith(QLatin1String("PASSWORD")); }

// Non-secret values are shown in quotes, so an empty or space-padded value stays visible.
QString Shown(const QString& key, const QString& value) {
  return IsSecretKey(key) ? QString::fromLatin1(kMasked) : QLatin1Char('"') + value + QLatin1Char('"');
}

// A key is a tree node when any configured key lies under it. OPTIONS is one as soon as
// OPTIONS\LOG_VERBOSITY exists. The check scans all keys on each call.
bool IsTreeNode(const QorConfiguration& config, const QString& key) {
  const QString prefix = key + QLatin1Char('\\');
  for (const QString& k : config.Keys()) {
    if (k.startsWith(prefix)) return true;
  }
  return false;
}

}  // namespace

const CommandInfo kConfigGet{
    QStringLiteral("config get"),
    QStringLiteral("KEY"),
    QStringLiteral("Prints the value of one configuration key of the importer."),
    QStringLiteral("KEY is a key path such as OPTIONS\\LOG_VERBOSITY (or OPTIONS/LOG_VERBOSITY); its value is\n"
                   "printed as it stands, followed by a line break. Values of password keys are printed masked.\n"
                   "An undeclared key fails with the configuration's error 10781."),
    {},
    1};

const CommandInfo kConfigSet{
    QStringLiteral("config set"),
    QStringLiteral("KEY VALUE [--config-password-file FILE]"),
    QStringLiteral("Sets one configuration key of the importer and saves the configuration file."),
    QStringLiteral("The file is saved as the importer saves it: encrypted when %1 is\n"
                   "YES, and only with the configuration password when %2 is YES.\n"
                   "An undeclared key is refused with the configuration's error 10781; tree nodes hold no value.")
        .arg(QLatin1String(ImporterKeys::kEncryptProtectConfig), QLatin1String(ImporterKeys::kPasswordProtectConfig)),
    {ConfigPasswordFileOption()},
    2};

int RunConfigGet(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kConfigGet, args, env, &code);
  if (!parsed) return code;
  CtlProgram program(env);
  if (!program.Start(CommandLineForLog(kConfigGet, args))) return Exit::kFailed;
  // item throws QorError for an undeclared key, and its text becomes the command's failure
  // message.
  const QString key = NormalizedKey(parsed->positional()[0]);
  try {
    const QString value = program.config().item(key);
    program.out() << (IsSecretKey(key) ? QString::fromLatin1(kMasked) : value) << Qt::endl;
    return Exit::kOk;
  } catch (const QorError& e) {
    return Fail(env, kConfigGet, e.text());
  }
}

int RunConfigSet(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kConfigSet, args, env, &code);
  if (!parsed) return code;
  const QString key = NormalizedKey(parsed->positional()[0]);
  const QString value = parsed->positional()[1];
  CtlProgram program(env);
  QStringList logged = args;
  // The value is masked before Start logs the command line, so a password does not reach the log.
  // Index 1 holds the value when the key and value come first.
  if (IsSecretKey(key)) logged[1] = QString::fromLatin1(kMasked);
  if (!program.Start(CommandLineForLog(kConfigSet, logged))) return Exit::kFailed;
  QorConfiguration& config = program.config();
  try {
    // Reading the key first makes an undeclared key throw before any check or change. The old
    // value is kept for the closing message.
    const QString previous = config.item(key);
    if (IsTreeNode(config, key)) return Fail(env, kConfigSet, key + QStringLiteral(" is a tree node and holds no value"));
    if (key == QLatin1String(ImporterKeys::kPasswordProtectConfigPassword) && value.size() < kMinimumPasswordLength) {
      return Fail(env, kConfigSet, QStringLiteral("Password must be at least 5 characters long."));
    }
    QString why;
    // Authorization comes before setItem, so a refused change leaves the loaded configuration as
    // it was. The file is written only by the save that follows.
    if (!AuthorizeConfigChange(program, *parsed, &why)) return Fail(env, kConfigSet, why);
    config.setItem(key, value);
    if (!SaveAuthorizedConfiguration(program, &why)) return Fail(env, kConfigSet, why);
    program.out() << key << " = " << Shown(key, value) << " (was " << Shown(key, previous)
                  << "); configuration saved to " << config.path() << Qt::endl;
    return Exit::kOk;
  } catch (const QorError& e) {
    return Fail(env, kConfigSet, e.text());
  }
}

}  // namespace qor::ctl
