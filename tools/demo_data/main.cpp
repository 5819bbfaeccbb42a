// qor_demo_data: the demo's data and host definitions.
//   files      a day (or any number of hours) of plausible hourly data files
//   seed-host  the demo collector, facility names and variables in an embedded host
//   report     the values the host holds per variable
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "foundation/core/clock.h"
#include "foundation/core/secrets.h"
#include "tools/common/cli_arguments.h"
#include "tools/demo_data/demo_data_files.h"
#include "tools/demo_data/demo_plant.h"
#include "tools/demo_data/demo_report.h"

namespace {

using qor::cli::CliArguments;
using qor::cli::CliOption;

// The usage text is printed after every usage problem and for --help, followed by the option list
// that OptionsHelp builds from kOptions.
const char* kUsage =
    "Usage: qor_demo_data files --out FOLDER --start \"YYYY-MM-DD HH:MM:SS\" [--hours N] [--numbered N] [--compress] "
    "[--encrypt]\n"
    "       qor_demo_data seed-host --host FOLDER\n"
    "       qor_demo_data report --host FOLDER [--collector ID]\n\n"
    "files: one data file per UTC hour, as the collector m52904 writes them: the demo plant's tags (tank\n"
    "  level, feed flow, temperature, a totaliser that rolls over, pump status, product grade as text) or\n"
    "  numbered flow tags, one sample a minute.\n"
    "seed-host: the demo collector (interface 1) and the variables of PLANT1 and PLANT2 in an embedded\n"
    "  host made by 'm30871ctl host init --provider SQLite --datasource FOLDER --facility PLANT1 ...'.\n"
    "report: per variable of the collector, the rows the host holds and their range and values.\n\n";

const QList<CliOption> kOptions{
    {QStringLiteral("out"), 1, false, QStringLiteral("FOLDER"), QStringLiteral("files: folder the files go into")},
    {QStringLiteral("start"), 1, false, QStringLiteral("DATE"), QStringLiteral("files: first hour, UTC")},
    {QStringLiteral("hours"), 1, false, QStringLiteral("N"), QStringLiteral("files: number of hourly files (24)")},
    {QStringLiteral("numbered"), 1, false, QStringLiteral("N"), QStringLiteral("files: N numbered flow tags TAG001..")},
    {QStringLiteral("compress"), 0, false, {}, QStringLiteral("files: compress the data")},
    {QStringLiteral("encrypt"), 0, false, {},
     QStringLiteral("files: encrypt with the data-file key (QOR_DATAFILE_KEY or qor.secrets of M30871_HOME)")},
    {QStringLiteral("host"), 1, false, QStringLiteral("FOLDER"), QStringLiteral("seed-host, report: the host folder")},
    {QStringLiteral("collector"), 1, false, QStringLiteral("ID"), QStringLiteral("report: interface id (1)")},
};

// Reports a command-line problem on the error stream together with the full usage. Exit code 2
// keeps usage mistakes apart from code 1, which the commands return when their work fails.
int Usage(QTextStream& err, const QString& problem) {
  err << "qor_demo_data: " << problem << "\n" << kUsage << qor::cli::OptionsHelp(kOptions);
  return 2;
}

// Every option is checked before anything is written. --start must parse in SQL form. --hours must
// be a number from 1 to 24*366 = 8784, a leap year of hours, and defaults to 24. --numbered must
// be from 0 to 2000 and defaults to 0. A non-numeric value clears its ok flag and fails the same
// check.
int WriteFiles(const CliArguments& args, QTextStream& out, QTextStream& err) {
  const auto start = qor::DateTime::fromText(args.value(QStringLiteral("start")), qor::DateFormat::Sql);
  bool hoursOk = true;
  const int hours = args.has(QStringLiteral("hours")) ? args.value(QStringLiteral("hours")).toInt(&hoursOk) : 24;
  bool countOk = true;
  const int numbered = args.has(QStringLiteral("numbered")) ? args.value(QStringLiteral("numbered")).toInt(&countOk) : 0;
  if (args.value(QStringLiteral("out")).isEmpty() || !start || !hoursOk || hours < 1 || hours > 24 * 366 || !countOk ||
      numbered < 0 || numbered > 2000) {
    return Usage(err, QStringLiteral("files needs --out and --start \"YYYY-MM-DD HH:MM:SS\"; --hours 1..8784, "
                                     "--numbered 1..2000"));
  }
  qor::demo::DemoFiles files;
  files.folder = QDir(args.value(QStringLiteral("out"))).absolutePath();
  files.firstHourUtc = *start;
  files.hours = hours;
  // Numbered tags replace the demo plant's signals entirely; they are not added after them.
  files.series = numbered > 0 ? qor::demo::NumberedSignals(numbered) : qor::demo::DemoSignals();
  if (args.has(QStringLiteral("compress"))) files.compressXml = QStringLiteral("YES");
  // The key comes from the secrets of the folder named by M30871_HOME, or of the current folder
  // when that variable is unset.
  if (args.has(QStringLiteral("encrypt"))) {
    files.encryptXml = QStringLiteral("YES");
    files.dataFileKey = qor::Secrets::read(qEnvironmentVariable("M30871_HOME", QDir::currentPath())).dataFileKey;
  }
  qor::SystemClock clock;
  QString error;
  const int written = qor::demo::WriteDemoFiles(files, clock, &error);
  // A negative count means the files could not be written, with the reason in error.
  if (written < 0) {
    err << "qor_demo_data: " << error << Qt::endl;
    return 1;
  }
  // The summary shows the span rounded down to a whole hour. A start at 10:25:00 with --hours 2 is
  // reported as 10:00:00 to 12:00:00 UTC.
  const qor::DateTime first = qor::DateTime::fromSeconds(start->secondsSinceZero() / 3600 * 3600);
  out << "Wrote " << written << " data files into " << files.folder << ": " << files.series.size()
      << " tags, 60 samples each, " << first.toText(qor::DateFormat::Sql) << " to "
      << first.addHours(hours).toText(qor::DateFormat::Sql) << " UTC" << Qt::endl;
  return 0;
}

// The path is made absolute before the empty check. An empty --host is still caught from the raw
// value and answered with the usage.
int SeedHost(const CliArguments& args, QTextStream& out, QTextStream& err) {
  const QString host = QDir(args.value(QStringLiteral("host"))).absolutePath();
  if (args.value(QStringLiteral("host")).isEmpty()) return Usage(err, QStringLiteral("seed-host needs --host"));
  QString error;
  if (!qor::demo::SeedDemoHost(host, &error)) {
    err << "qor_demo_data: the demo host could not be seeded: " << error << Qt::endl;
    return 1;
  }
  int variables = 0;
  // Adds up the variables of all demo facilities for the summary line.
  for (const auto& f : qor::demo::DemoFacilities()) variables += f.variables.size();
  out << "Seeded the demo host " << host << ": collector " << qor::demo::kDemoCollectorId << " ("
      << qor::demo::DemoCollector().name << "), " << qor::demo::DemoFacilities().size() << " facilities, " << variables
      << " variables" << Qt::endl;
  return 0;
}

// --collector defaults to the demo collector's id. A non-numeric id is a usage error (2); a host
// that cannot be read is a failure (1).
int Report(const CliArguments& args, QTextStream& out, QTextStream& err) {
  if (args.value(QStringLiteral("host")).isEmpty()) return Usage(err, QStringLiteral("report needs --host"));
  bool ok = true;
  const int collector =
      args.has(QStringLiteral("collector")) ? args.value(QStringLiteral("collector")).toInt(&ok) : qor::demo::kDemoCollectorId;
  if (!ok) return Usage(err, QStringLiteral("--collector takes a number"));
  QString error;
  if (!qor::demo::PrintStoredValues(QDir(args.value(QStringLiteral("host"))).absolutePath(), collector, out, &error)) {
    err << "qor_demo_data: the host could not be read: " << error << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace

// The first argument is taken as the command, and only the arguments after it are parsed against
// kOptions. Every command therefore accepts every option and ignores the ones it does not read.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList all = app.arguments().mid(1);
  const QString command = all.value(0);
  QString error;
  const auto args = CliArguments::Parse(all.mid(1), kOptions, &error);
  // Help is checked before the parse result, so --help or -h as the command prints the usage even
  // when the remaining arguments do not parse.
  if (command == QLatin1String("--help") || command == QLatin1String("-h") || (args && args->helpRequested())) {
    out << kUsage << qor::cli::OptionsHelp(kOptions);
    return 0;
  }
  if (!args) return Usage(err, error);
  // Positional arguments after the command are refused, since none of the three commands reads
  // any.
  if (!args->positional().isEmpty()) return Usage(err, QStringLiteral("unexpected argument ") + args->positional()[0]);
  if (command == QLatin1String("files")) return WriteFiles(*args, out, err);
  if (command == QLatin1String("seed-host")) return SeedHost(*args, out, err);
  if (command == QLatin1String("report")) return Report(*args, out, err);
  // An empty command and an unknown one get different problem texts, but both exit with the usage
  // code 2.
  return Usage(err, command.isEmpty() ? QStringLiteral("a command is needed") : QStringLiteral("unknown command ") + command);
}
