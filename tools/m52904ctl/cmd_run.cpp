// m52904ctl run / m52904ctl historical: the collector's runs from the command line.
#include "collector/source/hour_windows.h"
#include "foundation/core/date_time.h"
#include "foundation/core/qor_error.h"
#include "tools/common/terminal_line.h"
#include "tools/m52904ctl/collector_ctl_commands.h"
#include "tools/m52904ctl/collector_ctl_program.h"

namespace qor::ctl {
namespace {

// Keeps the first 13 characters of the SQL text, "YYYY-MM-DD HH", and appends ":00Z", so the
// minutes and seconds are always shown as zero.
QString HourText(const DateTime& utcHour) { return utcHour.toText(DateFormat::Sql).left(13) + QStringLiteral(":00Z"); }

// What a run did, on standard output; its exit code.
int Report(CollectorCtlProgram& program, const CommandInfo& info, const CollectorRunResult& r, const QString& folder) {
  // Prints the hour count and last run date whether or not the run completed; the failure reason
  // follows only for incomplete runs.
  QTextStream& out = program.out();
  out << "Run " << collectorRunStatusName(r.status) << ": " << r.hoursWritten << " of " << r.hoursInRange
      << " hour file(s) written to " << folder;
  // The UTC range is printed only when at least one hour fell in range, since the range fields say
  // nothing for an empty run.
  if (r.hoursInRange > 0) out << " (UTC hours " << HourText(r.rangeStartUtc) << " up to " << HourText(r.rangeEndUtc) << ")";
  out << Qt::endl;
  // The INI path is shown only when the last run date was actually saved.
  out << "Last run date: " << r.lastRunDate.toText(DateFormat::Sql)
      << (r.lastRunDateSaved ? QStringLiteral(" (saved to ") + program.reader().iniPath() + u')'
                             : QStringLiteral(" (not saved)"))
      << Qt::endl;
  // An incomplete run without a failure text is reported as stopping early; when it stopped at a
  // known hour, that hour is named as not written.
  if (r.completed()) return Exit::kOk;
  QString why = r.failure.isEmpty() ? QStringLiteral("the run stopped early") : r.failure;
  if (r.stoppedAtUtc) why += QStringLiteral(" (hour %1 not written)").arg(HourText(*r.stoppedAtUtc));
  return Fail(program.env(), info, why);
}

// Both lambdas capture env and line by reference, so the observer must not outlive them; the Run
// functions keep both alive through the whole ProcessData call.
CollectorRunObserver Observer(const CtlEnvironment& env, cli::TerminalLine& line) {
  CollectorRunObserver observer;
  observer.progress = [&line](const CollectorRunProgress& p) {
    // The indexes count from 1, so finished work is (hours done + tags done in this hour / tags) /
    // hours; for hour 2 of 4 at tag 3 of 10 this is (1 + 2/10) / 4 = 0.3. A zero count gives 0
    // instead of dividing by zero.
    const double done = p.hourCount > 0 && p.tagCount > 0
                            ? ((p.hourIndex - 1) + static_cast<double>(p.tagIndex - 1) / p.tagCount) / p.hourCount
                            : 0.0;
    line.show(QStringLiteral("%1  hour %2/%3 %4  tag %5/%6  %7")
                  .arg(cli::TerminalLine::Bar(done))
                  .arg(p.hourIndex)
                  .arg(p.hourCount)
                  .arg(HourText(p.hourUtc))
                  .arg(p.tagIndex)
                  .arg(p.tagCount)
                  .arg(p.tagKey));
  };
  // An unset stopRequested callback means a cancel is never requested.
  observer.cancelRequested = [&env] { return env.stopRequested && env.stopRequested(); };
  return observer;
}

// Trims the text and parses it as SQL date text, then drops minutes and seconds, so "10:59:59"
// becomes hour 10:00:00; text that does not parse gives nullopt.
std::optional<DateTime> HourOf(const QString& text) {
  const auto date = DateTime::fromText(text.trimmed(), DateFormat::Sql);
  if (!date) return std::nullopt;
  return DateTime::of(date->year(), date->month(), date->day(), date->hour());
}

}  // namespace

// Takes no options and has no usage text beyond its word.
const CommandInfo kCollectorRun{
    QStringLiteral("run"),
    QString(),
    QStringLiteral("One scheduled run into the live folder, from the last run date up to now."),
    QStringLiteral("Exactly what a due tick of the service does: the whole UTC hours from the last run date in\n"
                   "m52904.ini up to the current hour are written, one file each, then the output folders are\n"
                   "cleaned of files older than the configured age. Prints the hours written and the last run\n"
                   "date. Ctrl+C stops between tags: the hour in progress is not written and the last run date\n"
                   "stays at it. Exit status 1 when the run did not complete."),
    {},
    0,
    kCollectorTool};

const CommandInfo kCollectorHistorical{
    QStringLiteral("historical"),
    QStringLiteral("--from \"YYYY-MM-DD HH:MM:SS\" --to \"YYYY-MM-DD HH:MM:SS\""),
    QStringLiteral("A run by hand into the historical folder for a range of hours."),
    QStringLiteral("The dates are the datalog machine's local time, truncated to the hour; the hours from --from\n"
                   "up to, not including, the hour of --to are written. The last run date moves only when the\n"
                   "range covered it. A progress bar is drawn on standard error when it is a terminal; Ctrl+C\n"
                   "stops between tags (the hour in progress is not written)."),
    {{QStringLiteral("from"), 1, false, QStringLiteral("DATE"), QStringLiteral("start of the range (local time)")},
     {QStringLiteral("to"), 1, false, QStringLiteral("DATE"), QStringLiteral("end of the range (local time)")}},
    0,
    kCollectorTool};

// Parses first, so --help or a bad argument returns before the collector starts. Start must
// succeed before reader() is used.
int RunCollectorRun(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  if (!ParseCommand(kCollectorRun, args, env, &code)) return code;
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorRun, args))) return Exit::kFailed;
  cli::TerminalLine line(*env.err, env.stderrIsTerminal);
  CustomCollectorSourceReader& reader = program.reader();
  const CollectorRunResult result = reader.ProcessData(Observer(env, line));
  // The progress line is cleared before reporting, so the report is not printed over the bar on
  // standard error.
  line.clear();
  // Output folders are cleaned only after a completed run; a stopped or failed run leaves them as
  // they were.
  if (result.completed()) reader.CleanXML_Dir();
  return Report(program, kCollectorRun, result, reader.outputFolder());
}

// Unlike run, this path never cleans the output folders.
int RunCollectorHistorical(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kCollectorHistorical, args, env, &code);
  if (!parsed) return code;
  if (!parsed->has(QStringLiteral("from")) || !parsed->has(QStringLiteral("to"))) {
    return Fail(env, kCollectorHistorical, QStringLiteral("both --from and --to are needed"), Exit::kUsage);
  }
  const auto from = HourOf(parsed->value(QStringLiteral("from")));
  const auto to = HourOf(parsed->value(QStringLiteral("to")));
  if (!from || !to) {
    return Fail(env, kCollectorHistorical, QStringLiteral("dates are written \"YYYY-MM-DD HH:MM:SS\""), Exit::kUsage);
  }
  // Both ends are already truncated to the hour, so this needs at least one whole hour; for
  // example 10:15 and 10:45 both become 10:00 and are refused.
  if (!(*from < *to)) {
    return Fail(env, kCollectorHistorical, QStringLiteral("--from must be at least one hour before --to"), Exit::kUsage);
  }
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(kCollectorHistorical, args))) return Exit::kFailed;
  cli::TerminalLine line(*env.err, env.stderrIsTerminal);
  CustomCollectorSourceReader& reader = program.reader();
  const CollectorRunResult result = reader.ProcessHistoricalData(*from, *to, Observer(env, line));
  line.clear();
  return Report(program, kCollectorHistorical, result, reader.outputFolder());
}

}  // namespace qor::ctl
