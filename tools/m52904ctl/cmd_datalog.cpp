// m52904ctl tags / test-connection / output-source-tags: the datalog as the collector sees it.
#include <QDir>

#include "collector/source/collector_source_settings.h"
#include "common/program_identity.h"
#include "foundation/core/qor_error.h"
#include "foundation/datalog/db_reader.h"
#include "tools/m52904ctl/collector_ctl_commands.h"
#include "tools/m52904ctl/collector_ctl_program.h"

namespace qor::ctl {

// Takes no arguments (an empty usage text and 0 as its count); the values below are what
// ParseCommand checks.
const CommandInfo kCollectorTags{
    QStringLiteral("tags"),
    QString(),
    QStringLiteral("Lists the tags of the datalog's TagTable, one tag key a line."),
    QStringLiteral("The list the collector's configuration dialog offers: every distinct tag name of TagTable as\n"
                   "a tag key, read with the datalog settings of the configuration."),
    {},
    0,
    kCollectorTool};

const CommandInfo kCollectorTestConnection{
    QStringLiteral("test-connection"),
    QString(),
    QStringLiteral("Tests the datalog connection of the configuration."),
    QString(),
    {},
    0,
    kCollectorTool};

const CommandInfo kCollectorOutputSourceTags{
    QStringLiteral("output-source-tags"),
    QStringLiteral("[--folder F] [--file N]"),
    QStringLiteral("Writes a data file listing the configured tags without values."),
    QStringLiteral("The file goes into --folder (default: the live folder of the configuration) under the name\n"
                   "--file (default: \"SourceTags.xml\")."),
    {{QStringLiteral("folder"), 1, false, QStringLiteral("F"), QStringLiteral("the folder receiving the file")},
     {QStringLiteral("file"), 1, false, QStringLiteral("N"), QStringLiteral("the file's name")}},
    0,
    kCollectorTool};

int RunCollectorTags(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  if (!ParseCommand(kCollectorTags, args, env, &code)) return code;
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorTags, args))) return Exit::kFailed;
  try {
    QString why;
    // The configured source settings are converted into datalog settings; an empty result carries
    // its reason in why.
    const auto settings = datalogConnectionSettings(readSourceConnectionSettings(program.config()), &why);
    if (!settings) return Fail(env, kCollectorTags, why);
    // A separate reader is built for this command, logging to the program's log; that is why the
    // failure messages point to the log folder.
    DBReader reader(&program.log(), {}, QString::fromLatin1(CollectorIdentity::kProductNumber));
    if (!reader.InitConnection(*settings)) {
      return Fail(env, kCollectorTags, QStringLiteral("Connection to database failed; see the log in %1/log.").arg(program.folder()));
    }
    QStringList tags;
    // A negative count means the list could not be read. The connection is closed before that
    // check, so both the failure path and the success path release it.
    const int32_t count = reader.GetAllTags(tags);
    reader.DestroyConnection();
    if (count < 0) return Fail(env, kCollectorTags, QStringLiteral("the tag list could not be read; see the log."));
    // Each tag ends with a plain newline; the Qt::endl after the total flushes the stream once.
    for (const QString& tag : tags) program.out() << tag << '\n';
    // The total is the number of entries in tags, not the value GetAllTags returned.
    program.out() << tags.size() << " tag(s) in the datalog." << Qt::endl;
    return Exit::kOk;
  } catch (const QorError& e) {
    return Fail(env, kCollectorTags, e.text());
  }
}

int RunCollectorTestConnection(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  if (!ParseCommand(kCollectorTestConnection, args, env, &code)) return code;
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorTestConnection, args))) return Exit::kFailed;
  // Tests through the program's own reader; the details of a failure are written to the log, not
  // to the console.
  if (!program.reader().TestCNN()) {
    return Fail(env, kCollectorTestConnection,
                QStringLiteral("Connection to database failed; see the log in %1/log.").arg(program.folder()));
  }
  // The settings are read again only for the success message, which names the provider, data
  // source and catalog and never the user or password.
  const SourceConnectionSettings c = readSourceConnectionSettings(program.config());
  program.out() << "Connection to the datalog succeeded (" << c.provider << ", " << c.dataSource << ", " << c.catalog
                << ")." << Qt::endl;
  return Exit::kOk;
}

int RunCollectorOutputSourceTags(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kCollectorOutputSourceTags, args, env, &code);
  if (!parsed) return code;
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorOutputSourceTags, args))) return Exit::kFailed;
  try {
    // Without --folder, the configured live folder is used; reading it can throw QorError, which
    // the catch below reports.
    const QString folder = parsed->has(QStringLiteral("folder"))
                               ? parsed->value(QStringLiteral("folder"))
                               : CollectorSourceSettings::read(program.config()).liveFolder;
    const QString file =
        parsed->has(QStringLiteral("file")) ? parsed->value(QStringLiteral("file")) : QStringLiteral("SourceTags.xml");
    // An empty name, or one containing "/", is a usage error with exit kUsage, since the folder is
    // given only by --folder.
    if (file.isEmpty() || file.contains(QLatin1Char('/'))) {
      return Fail(env, kCollectorOutputSourceTags, QStringLiteral("--file takes a file name without a folder"), Exit::kUsage);
    }
    // The reader writes the file and records how many tags it wrote; tagCount is read only after a
    // successful save.
    if (!program.reader().SaveSourceTagsToXML(folder, file)) {
      return Fail(env, kCollectorOutputSourceTags,
                  QStringLiteral("the tag list could not be written to %1; see the log.").arg(QDir(folder).filePath(file)));
    }
    program.out() << program.reader().tagCount() << " tag(s) written to " << QDir(folder).filePath(file) << Qt::endl;
    return Exit::kOk;
  } catch (const QorError& e) {
    return Fail(env, kCollectorOutputSourceTags, e.text());
  }
}

}  // namespace qor::ctl
