// m30871ctl source-test: the "Source Read Test" of the importer, on the data files of M30871\PATH.
#include <QFileInfo>

#include "foundation/core/qor_error.h"
#include "common/importer_config_keys.h"
#include "importer/dialogs/common_test_source_model.h"
#include "tools/m30871ctl/ctl_commands.h"
#include "tools/m30871ctl/ctl_program.h"

namespace qor::ctl {

// The help placeholder %1 is the key of the data folder setting.
const CommandInfo kSourceTest{
    QStringLiteral("source-test"),
    QStringLiteral("--stat S --tag T --from D --to D [--filter-tag T --filter-op OP --filter-value V] [--high H] "
                   "[--low L] [--deadband B] [--text]"),
    QStringLiteral("Reads one statistic of one source tag from the data files in %1; prints it or [NULL].")
        .arg(QLatin1String(ImporterKeys::kM30871Path)),
    QStringLiteral("Dates are \"YYYY-MM-DD HH:MM:SS\" in the time of the data files (UTC); samples with\n"
                   "from <= time < to count. The tag is NODE.TAG as a host variable names it (for example\n"
                   "FloatTable.FIT101). --text asks for the text result (FIRST, LAST, COUNT, MAXTIME, MINTIME)."),
    {{QStringLiteral("stat"), 1, false, QStringLiteral("S"), QStringLiteral("statistic: AVERAGE, TOTAL, ..., TIMEGT(x)")},
     {QStringLiteral("tag"), 1, false, QStringLiteral("T"), QStringLiteral("source tag")},
     {QStringLiteral("from"), 1, false, QStringLiteral("D"), QStringLiteral("start of the window")},
     {QStringLiteral("to"), 1, false, QStringLiteral("D"), QStringLiteral("end of the window")},
     {QStringLiteral("filter-tag"), 1, false, QStringLiteral("T"), QStringLiteral("tag whose values filter the samples")},
     {QStringLiteral("filter-op"), 1, false, QStringLiteral("OP"), QStringLiteral("filter operator")},
     {QStringLiteral("filter-value"), 1, false, QStringLiteral("V"), QStringLiteral("filter value")},
     {QStringLiteral("high"), 1, false, QStringLiteral("H"), QStringLiteral("high range limit")},
     {QStringLiteral("low"), 1, false, QStringLiteral("L"), QStringLiteral("low range limit")},
     {QStringLiteral("deadband"), 1, false, QStringLiteral("B"), QStringLiteral("inventory deadband")},
     {QStringLiteral("text"), 0, false, {}, QStringLiteral("ask for the text result")}},
    0};

// Reads one statistic through the importer's test-source model and shows validation lines on
// standard error. It prints the result, or fails when the model returns one of its two failure
// results.
int RunSourceTest(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kSourceTest, args, env, &code);
  if (!parsed) return code;
  // The four options are checked in turn, so the first missing one is named. If only --tag is
  // missing, the message is "--tag is required".
  for (const char* required : {"stat", "tag", "from", "to"}) {
    if (!parsed->has(QLatin1String(required))) {
      return Fail(env, kSourceTest, QStringLiteral("--%1 is required").arg(QLatin1String(required)), Exit::kUsage);
    }
  }
  // Only the date format is checked here; this code requires no order between --from and --to.
  const auto from = DateTime::parseAny(parsed->value(QStringLiteral("from")));
  const auto to = DateTime::parseAny(parsed->value(QStringLiteral("to")));
  if (!from || !to) {
    return Fail(env, kSourceTest, QStringLiteral("--from and --to must be dates \"YYYY-MM-DD HH:MM:SS\""), Exit::kUsage);
  }

  CtlProgram program(env);
  if (!program.Start(CommandLineForLog(kSourceTest, args))) return Exit::kFailed;
  QString folder;
  try {
    // The item lookup may throw QorError, which is reported as a failure.
    folder = program.config().item(QString::fromLatin1(ImporterKeys::kM30871Path));
  } catch (const QorError& e) {
    return Fail(env, kSourceTest, e.text());
  }
  // isDir is false for an empty path, a missing path or a file, so an unset key also ends here.
  if (!QFileInfo(folder).isDir()) {
    return Fail(env, kSourceTest,
                QStringLiteral("the data folder %1 (\"%2\") is not a folder; set it with 'm30871ctl config set %1 FOLDER'")
                    .arg(QLatin1String(ImporterKeys::kM30871Path), folder));
  }

  // A local copy of the importer's source services, so the activity hook can be replaced for this
  // read alone.
  SourceServices services = program.importer().sourceServices();
  // Validation errors are told to the user too, not only to the log.
  QStringList reasons;
  // The original hook is captured by value, so every line is still logged before any "Validation
  // Error" line is collected. reasons is captured by reference and outlives the model.
  services.activity = [&reasons, logActivity = services.activity](const QString& line, int level) {
    logActivity(line, level);
    if (line.startsWith(QLatin1String("Validation Error"))) reasons.append(line);
  };
  // The result goes to standard output; the result box only to the log.
  program.msgBox().setSilentOperation(true);
  CommonTestSourceModel model(services, program.msgBox());
  model.statistic = parsed->value(QStringLiteral("stat"));
  model.sourceTag = parsed->value(QStringLiteral("tag"));
  model.startDate = *from;
  model.endDate = *to;
  model.filterTag = parsed->value(QStringLiteral("filter-tag"));
  model.filterOp = parsed->value(QStringLiteral("filter-op"));
  model.filterValue = parsed->value(QStringLiteral("filter-value"));
  model.highRange = parsed->value(QStringLiteral("high"));
  model.lowRange = parsed->value(QStringLiteral("low"));
  model.deadBand = parsed->value(QStringLiteral("deadband"));
  // --text selects TestReadString, otherwise TestReadDouble is used; both return text.
  const QString result = parsed->has(QStringLiteral("text")) ? model.TestReadString() : model.TestReadDouble();
  // The collected reasons are printed once the read is over, before the result or the failure.
  for (const QString& reason : reasons) *env.err << reason << Qt::endl;
  // The two sentinel results become a failure carrying that text. Any other result, [NULL]
  // included, is printed as the result.
  if (result == QLatin1String(CommonTestSourceModel::kValidationFailed) ||
      result == QLatin1String(CommonTestSourceModel::kNoSource)) {
    return Fail(env, kSourceTest, result);
  }
  program.out() << result << Qt::endl;
  return Exit::kOk;
}

}  // namespace qor::ctl
