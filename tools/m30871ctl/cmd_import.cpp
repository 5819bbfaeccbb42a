// m30871ctl import: one complete import through the same entry point as the service's scheduler.
#include "common/importer_config_keys.h"
#include "importer/core/driver/import_entry.h"
#include "tools/m30871ctl/ctl_commands.h"
#include "tools/m30871ctl/ctl_program.h"
#include "tools/m30871ctl/progress_bar.h"

namespace qor::ctl {
namespace {

// The activity lines of the import on standard output. The line of every written value
// ("Wrote ...") is left to the log unless asked for: a day of minute values is 1440 lines.
class ConsoleActivity final : public ActivitySink {
 public:
  // everyLine turns on printing of the "Wrote " lines, which the --verbose option asks for.
  ConsoleActivity(QTextStream& out, ProgressBar& bar, bool everyLine) : out_(out), bar_(bar), everyLine_(everyLine) {}

  void AppendActivityLine(const QString& line) override {
    // Counting happens before the filter, so ActivityLineCount reports every line the importer
    // appended, whether it was printed or not.
    ++count_;
    if (!everyLine_ && line.startsWith(QLatin1String("Wrote "))) return;
    // The progress bar is erased before each line is written, so the line is not drawn into the
    // bar's partial line on a terminal.
    bar_.clear();
    out_ << line << Qt::endl;
  }
  // Resets only the count; lines already printed stay on the console.
  void ClearActivity() override { count_ = 0; }
  int ActivityLineCount() const override { return count_; }

 private:
  QTextStream& out_;
  ProgressBar& bar_;
  bool everyLine_;
  int count_ = 0;
};

}  // namespace

// The help placeholders %1 and %2 are filled with the key names of the default last run and the
// hide-UI setting.
const CommandInfo kImport{
    QStringLiteral("import"),
    QStringLiteral("[--test] (--service | --from \"YYYY-MM-DD HH:MM:SS\" --to \"YYYY-MM-DD HH:MM:SS\") [--verbose]"),
    QStringLiteral("Runs one complete import of the designated collector's variables into the host."),
    QStringLiteral(
        "--service imports exactly as a due tick of the service: each facility from its last run date (or\n"
        "%1) to now, then stores its last run date and, when\n"
        "configured, queues a calculation request. Without it the import is an interactive one over the\n"
        "fixed dates --from and --to (as with %2 \"TRUE\"), and no last run\n"
        "date is read or stored; the dates are in the import's time base (UTC for the default indirect\n"
        "interface). --test runs every check and counts the writes but stores nothing; it cannot be\n"
        "combined with --service, whose last run dates would then skip periods never stored.\n"
        "The activity lines are printed (every written value too with --verbose) and logged; a progress\n"
        "bar is drawn on standard error when it is a terminal. Ctrl+C stops at the next slot.\n"
        "Exit status: 0 after \"Import was successful.\", 1 after \"Import terminated with error(s).\" or a\n"
        "stop, 2 when no import ran.")
        .arg(QLatin1String(ImporterKeys::kDefaultLastRun), QLatin1String(ImporterKeys::kHideUi)),
    {{QStringLiteral("test"), 0, false, {}, QStringLiteral("test import: nothing is stored")},
     {QStringLiteral("service"), 0, false, {}, QStringLiteral("import as the service's scheduler does")},
     {QStringLiteral("from"), 1, false, QStringLiteral("DATE"), QStringLiteral("start of the range")},
     {QStringLiteral("to"), 1, false, QStringLiteral("DATE"), QStringLiteral("end of the range")},
     {QStringLiteral("verbose"), 0, false, {}, QStringLiteral("print the line of every written value too")}},
    0};

// Checks the mode and the dates, starts the program, routes activity lines to the console and
// progress to the bar, runs one import and turns its outcome into the exit status.
int RunImport(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kImport, args, env, &code);
  if (!parsed) return code;
  ImportRequest request;
  request.testMode = parsed->has(QStringLiteral("test"));
  request.serviceLike = parsed->has(QStringLiteral("service"));
  const bool hasFrom = parsed->has(QStringLiteral("from"));
  const bool hasTo = parsed->has(QStringLiteral("to"));
  // In service mode the range comes from the stored last run dates, so explicit dates and test
  // mode are both refused.
  if (request.serviceLike) {
    if (hasFrom || hasTo) {
      return Fail(env, kImport, QStringLiteral("--service takes its range from the last runs; --from and --to are "
                                               "for an interactive import"), Exit::kUsage);
    }
    if (request.testMode) {
      return Fail(env, kImport, QStringLiteral("--test cannot be combined with --service: the service stores last run "
                                               "dates, a test import stores no values"), Exit::kUsage);
    }
  } else {
    if (!hasFrom || !hasTo) {
      return Fail(env, kImport, QStringLiteral("an interactive import needs --from and --to (or use --service)"),
                  Exit::kUsage);
    }
    // parseAny returns an empty optional for text it cannot read, and that case is caught just
    // below.
    const auto from = DateTime::parseAny(parsed->value(QStringLiteral("from")));
    const auto to = DateTime::parseAny(parsed->value(QStringLiteral("to")));
    if (!from || !to) {
      return Fail(env, kImport, QStringLiteral("--from and --to must be dates \"YYYY-MM-DD HH:MM:SS\""), Exit::kUsage);
    }
    // The test is strictly from < to, so equal dates are refused as well as reversed ones.
    if (!(*from < *to)) return Fail(env, kImport, QStringLiteral("--from must be earlier than --to"), Exit::kUsage);
    request.fixedRange = DateRange{*from, *to};
  }

  CtlProgram program(env);
  if (!program.Start(CommandLineForLog(kImport, args))) return Exit::kUsage;
  // The bar draws on standard error, and only when that stream is a terminal.
  ProgressBar bar(*env.err, env.stderrIsTerminal);
  ConsoleActivity activity(program.out(), bar, parsed->has(QStringLiteral("verbose")));
  // The sink is set before the run and removed after it, because activity is a local object that
  // ends with this function.
  program.importer().setActivitySink(&activity);
  ImportObserver observer;
  observer.progress = [&bar](const ImportProgress& p) { bar.update(p); };
  // stopRequested may be empty, so it is only called when set. A true result asks the import to
  // stop.
  observer.cancelRequested = [&env] { return env.stopRequested && env.stopRequested(); };

  const ImportRunResult result = RunCompleteImport(program.importer(), request, observer);
  // The bar is cleared so the closing lines start on a clean line.
  bar.clear();
  program.importer().setActivitySink(nullptr);
  if (result.outcome == ImportOutcome::NotRun) *env.err << "No import ran." << Qt::endl;
  // The log path is printed only when a log file is open.
  if (!program.log().currentFilePath().isEmpty()) {
    program.out() << "Log: " << program.log().currentFilePath() << Qt::endl;
  }
  // ExitCodeOf turns the outcome into 0, 1 or 2, as listed in the help text.
  return ExitCodeOf(result.outcome);
}

}  // namespace qor::ctl
