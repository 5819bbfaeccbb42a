// m52904ctl datalog generate: demo values in the datalog the collector reads.
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "collector/source/collector_source_settings.h"
#include "common/collector_settings/tag_selection_model.h"
#include "common/program_identity.h"
#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"
#include "foundation/host/common_collector_utilities.h"
#include "tools/common/terminal_line.h"
#include "tools/m52904ctl/collector_config_change.h"
#include "tools/m52904ctl/collector_ctl_commands.h"
#include "tools/m52904ctl/collector_ctl_program.h"
#include "tools/m52904ctl/datalog_generator.h"

namespace qor::ctl {
namespace {

// Upper bound for --tags; an argument outside 1..kMaxTags is a usage error before anything is
// opened.
constexpr int kMaxTags = 2000;
// Far beyond a demo (a year of 2000 tags a minute is a billion rows): a slip of the finger in
// the range or the step must not fill the disk.
constexpr int64_t kMaxRows = 1'000'000'000;

// Parses a whole number from trimmed text. Empty or non-numeric text such as "12a" gives nullopt,
// which callers treat as a usage error.
std::optional<int64_t> Integer(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  return ok ? std::optional<int64_t>(v) : std::nullopt;
}

// The connection string the collector's runs open (OpenSourceConnection), so the values go where
// the runs read.
QString CollectorConnectionString(const SourceConnectionSettings& c) {
  // The configured fields are joined as "Key=value" pairs. A non-blank customization is appended
  // after a further "; ", and is not checked.
  QString text = QStringLiteral("Provider=") + c.provider + QStringLiteral("; Data Source=") + c.dataSource +
                 QStringLiteral("; Initial Catalog=") + c.catalog + QStringLiteral("; User ID=") + c.userId +
                 QStringLiteral("; Password=") + c.password;
  const QString extra = c.customization.trimmed();
  if (!extra.isEmpty()) text += QStringLiteral("; ") + extra;
  return text;
}

// Rounds a seconds setting to a whole number. Unparsable text, NaN, infinity, negatives or values
// of 1e6 and above give the fallback. For example, "12.6" becomes 13 and "-1" becomes the
// fallback.
int Seconds(const QString& text, int fallback) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) && v >= 0 && v < 1e6 ? static_cast<int>(std::lround(v)) : fallback;
}

QString Count(int64_t n) { return QString::number(n); }

// The collector's tag list, changed as its configuration dialog changes it ("Select Tags").
class TagList {
 public:
  // The model works on program.config() through the settings context, with the program's message
  // box and log. Nothing in this class saves the configuration; the caller saves it after add.
  explicit TagList(CollectorCtlProgram& program)
      : utilities_(&program.log(), [&program](const QString& line, int level) { program.log().WriteLog(line, level); },
                   program.folder()),
        model_(CollectorSettingsContext{program.config(), program.collector().core().msgBox(), utilities_,
                                        program.folder(), QString::fromLatin1(CollectorIdentity::kProductNumber),
                                        &program.log()}) {}

  // False when the stored tag count is not a number: the list cannot be known, so it is not touched.
  bool load() { return model_.LoadConfiguredTags(); }
  // Adds the keys not yet in the list (kept sorted, at most 2000); how many were added.
  int add(const QStringList& keys) {
    // The number added is the growth of filterTags across the three model calls, so keys already
    // in the list add nothing.
    const auto before = model_.filterTags().size();
    model_.appendAllTags(keys);
    model_.AddAll();
    model_.ApplyTags();
    return static_cast<int>(model_.filterTags().size() - before);
  }
  int size() const { return static_cast<int>(model_.filterTags().size()); }
  // Counts the keys still absent after add; a positive result means the list had no room for them.
  int missing(const QStringList& keys) const {
    return static_cast<int>(std::count_if(keys.begin(), keys.end(),
                                          [this](const QString& k) { return !model_.filterTags().contains(k); }));
  }

 private:
  CommonCollectorUtilities utilities_;
  TagSelectionModel model_;
};

}  // namespace

const CommandInfo kCollectorDatalogGenerate{
    QStringLiteral("datalog generate"),
    QStringLiteral("--tags N --from \"YYYY-MM-DD HH:MM:SS\" --to \"YYYY-MM-DD HH:MM:SS\" --step-seconds S [--seed K] "
                   "[--replace] [--add-to-tag-list [--config-password-file FILE]]"),
    QStringLiteral("Writes plausible demo values into the collector's datalog (SQLite or PostgreSQL)."),
    QStringLiteral(
        "The datalog is the one the configuration's M52904\\CSR_CONNECTION_... settings name, the one the\n"
        "collector's runs read; only the project's own SQLite or PostgreSQL datalog is written, never a\n"
        "plant's. N tags (1..2000): first the demo plant's, in FloatTable LT101 (tank level ramp), FIT101\n"
        "(feed flow with gaps: null values at minute 17 of 06, 13 and 20 h, no rows 10:40-10:45 and\n"
        "22:40-22:45), TT101 (temperature), FQ101 (totaliser rolling over at 10000), P101_RUN (pump status,\n"
        "0 at 02:00-03:00 and 14:00-14:20), in StringTable GRADE (REGULAR / PREMIUM / DIESEL by shift) and\n"
        "MODE (AUTO / MANUAL / OFF); then numbered flows and ramps TAG001, TAG002 ... Tag names missing from\n"
        "TagTable are added. One row per tag every S seconds (1..3600) from --from up to, not including,\n"
        "--to. The dates are the datalog's own clock as the collector reads it: local wall time, or UTC\n"
        "when COLLECTOR_OPTIONS\\UTCTIME is \"YES\"; in local time the hour skipped in spring gets no rows.\n"
        "Values are a pure function of the tag, K (default 0; it changes the noise only) and the time.\n"
        "Rows are never doubled: when the range already holds rows of these tags nothing is written and the\n"
        "command fails, unless --replace is given, which deletes those rows (of these tags in this range\n"
        "only) and writes the new ones. Everything goes in one transaction: all or nothing, also on Ctrl+C.\n"
        "The collector reads the tags once they are in its tag list (M52904\\TAGCOUNT, M52904\\TAGn):\n"
        "--add-to-tag-list adds those not in it yet, as the configuration dialog's \">>\" does (kept sorted, at\n"
        "most 2000), and saves the configuration (a protected one needs its password)."),
    {{QStringLiteral("tags"), 1, false, QStringLiteral("N"), QStringLiteral("number of tags, 1..2000")},
     {QStringLiteral("from"), 1, false, QStringLiteral("DATE"), QStringLiteral("first time (the datalog's clock)")},
     {QStringLiteral("to"), 1, false, QStringLiteral("DATE"), QStringLiteral("end of the range, not included")},
     {QStringLiteral("step-seconds"), 1, false, QStringLiteral("S"), QStringLiteral("seconds between rows, 1..3600")},
     {QStringLiteral("seed"), 1, false, QStringLiteral("K"), QStringLiteral("noise seed, a whole number >= 0 (0)")},
     {QStringLiteral("replace"), 0, false, {}, QStringLiteral("replace rows of these tags already in the range")},
     {QStringLiteral("add-to-tag-list"), 0, false, {}, QStringLiteral("add the tags to the collector's tag list")},
     CollectorConfigPasswordFileOption()},
    0,
    kCollectorTool};

int RunCollectorDatalogGenerate(const QStringList& args, const CtlEnvironment& env) {
  const CommandInfo& info = kCollectorDatalogGenerate;
  int code = Exit::kOk;
  const auto parsed = ParseCommand(info, args, env, &code);
  if (!parsed) return code;
  // Every argument error goes through this lambda, so all of them exit with kUsage and print the
  // command's usage.
  auto usage = [&env, &info](const QString& message) { return Fail(env, info, message, Exit::kUsage); };
  // The four value options are required, even though ParseCommand treats all of them as optional.
  for (const char* required : {"tags", "from", "to", "step-seconds"}) {
    if (!parsed->has(QLatin1String(required))) return usage(QStringLiteral("--%1 is needed").arg(QLatin1String(required)));
  }
  const auto tags = Integer(parsed->value(QStringLiteral("tags")));
  if (!tags || *tags < 1 || *tags > kMaxTags) return usage(QStringLiteral("--tags takes a number from 1 to %1").arg(kMaxTags));
  const auto from = DateTime::fromText(parsed->value(QStringLiteral("from")).trimmed(), DateFormat::Sql);
  const auto to = DateTime::fromText(parsed->value(QStringLiteral("to")).trimmed(), DateFormat::Sql);
  if (!from || !to) return usage(QStringLiteral("dates are written \"YYYY-MM-DD HH:MM:SS\""));
  // The range must be non-empty; equal dates are refused as well.
  if (!(*from < *to)) return usage(QStringLiteral("--from must be before --to"));
  const auto step = Integer(parsed->value(QStringLiteral("step-seconds")));
  if (!step || *step < 1 || *step > DatalogGenerator::kMaxStepSeconds) {
    return usage(QStringLiteral("--step-seconds takes a number from 1 to %1").arg(DatalogGenerator::kMaxStepSeconds));
  }
  uint64_t seed = 0;
  if (parsed->has(QStringLiteral("seed"))) {
    bool ok = false;
    seed = parsed->value(QStringLiteral("seed")).trimmed().toULongLong(&ok);
    if (!ok) return usage(QStringLiteral("--seed takes a whole number from 0 up"));
  }
  // The password file matters only when the configuration is saved, which happens only with
  // --add-to-tag-list.
  if (parsed->has(CollectorConfigPasswordFileOption().name) && !parsed->has(QStringLiteral("add-to-tag-list"))) {
    return usage(QStringLiteral("--config-password-file goes with --add-to-tag-list"));
  }
  // The number of steps is rounded up, because a partial last step still gets a row. For example,
  // 100 s at a 60 s step gives (100 + 59) / 60 = 2 steps, times the tags. A year every 60 s for
  // 2000 tags is 525600 × 2000 ≈ 1.05e9, which exceeds kMaxRows.
  const int64_t rowsAsked = (from->secondsTo(*to) + *step - 1) / *step * *tags;
  if (rowsAsked > kMaxRows) {
    return usage(QStringLiteral("that is %1 rows, more than the %2 a demo datalog takes; shorten the range or lengthen "
                                "the step")
                     .arg(rowsAsked)
                     .arg(kMaxRows));
  }

  // The program is started only after every argument check, so a usage error neither loads the
  // configuration nor writes to the log.
  CollectorCtlProgram program(env);
  if (!program.Start(CommandLineForLog(info, args))) return Exit::kFailed;
  CollectorSourceSettings settings;
  try {
    // Reading the source settings can throw QorError on a bad configuration; that ends the command
    // before anything is opened.
    settings = CollectorSourceSettings::read(program.config());
  } catch (const QorError& e) {
    return Fail(env, info, e.text());
  }
  // The tag list is checked before anything is written, so a refusal leaves the datalog as it was.
  const bool addToTagList = parsed->has(QStringLiteral("add-to-tag-list"));
  std::optional<TagList> tagList;
  if (addToTagList) {
    QString why;
    // A wrong or missing password ends the command before the tag model is even built.
    if (!AuthorizeCollectorConfigChange(program, *parsed, &why)) return Fail(env, info, why);
    try {
      // Built in place inside the optional, because TagList holds references into program and is
      // not meant to be copied.
      tagList.emplace(program);
      if (!tagList->load()) {
        return Fail(env, info, QStringLiteral("M52904\\TAGCOUNT is not a number, so the tag list cannot be added to; "
                                              "nothing was written"));
      }
    } catch (const QorError& e) {
      return Fail(env, info, e.text());
    }
  }
  const SourceConnectionSettings& c = settings.connection;
  const QString where = QStringLiteral("%1 datalog %2 on %3").arg(c.provider.trimmed(), c.catalog, c.dataSource);
  db::Connection connection(CollectorConnectionString(c));
  // A null engine means the provider text named no known database engine; this is reported before
  // any open is attempted.
  if (!connection.engine()) {
    return Fail(env, info, QStringLiteral("the datalog's provider '%1' is not known; the collector's datalog is set with "
                                          "M52904\\CSR_CONNECTION_PROVIDER")
                               .arg(c.provider));
  }
  // When the setting cannot be used, the connection timeout falls back to 15 s.
  connection.setConnectionTimeout(Seconds(c.timeout, 15));
  // For SQLite the wait for another writer's lock; for PostgreSQL each statement's limit, which
  // a large --replace must not hit.
  const int commandTimeout = Seconds(c.commandTimeout, 30);
  // 0 is passed through unchanged; any other value is raised to at least 300 s. For example, the
  // default 30 becomes 300, and 600 stays 600.
  connection.setCommandTimeout(commandTimeout == 0 ? 0 : std::max(commandTimeout, 300));
  if (!connection.open()) {
    return Fail(env, info, QStringLiteral("the %1 cannot be opened: %2").arg(where, connection.lastError().text()));
  }

  DatalogGeneration g;
  g.series = demo::GeneratedSignals(static_cast<int>(*tags));
  g.from = *from;
  g.to = *to;
  g.stepSeconds = static_cast<int>(*step);
  g.seed = seed;
  // The rows are stamped in local wall time unless the settings say the datalog keeps UTC.
  g.localTime = !settings.datalogKeepsUtc;
  g.replace = parsed->has(QStringLiteral("replace"));
  const QString clock = g.localTime ? QStringLiteral("local time") : QStringLiteral("UTC");
  program.log().WriteLog(QStringLiteral("Generating demo values: %1 tag(s), %2 to %3 (%4) every %5 s into the %6")
                             .arg(*tags)
                             .arg(from->toText(DateFormat::Sql), to->toText(DateFormat::Sql), clock)
                             .arg(*step)
                             .arg(where),
                         0);

  cli::TerminalLine line(*env.err, env.stderrIsTerminal);
  // The callback draws the bar and also decides whether to go on: it returns false once
  // stopRequested reports a stop, which ends the generation.
  const DatalogGenerator::Progress progress = [&line, &env](double done) {
    line.show(cli::TerminalLine::Bar(done) + QStringLiteral("  generating"));
    return !(env.stopRequested && env.stopRequested());
  };
  QElapsedTimer timer;
  timer.start();
  DatalogGenerator generator(connection);
  const auto result = generator.generate(g, progress);
  // The bar is erased before any result is printed, so the summary does not land on the same
  // terminal line.
  line.clear();
  const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
  // Closed before the reports and before the tag list is touched; the tag list works only on the
  // configuration, not on the datalog.
  connection.close();
  if (!result) {
    // The failure goes both to the log and to standard error, with the generator's own error text.
    program.log().WriteLog(QStringLiteral("ERROR: datalog generate: ") + generator.errorText(), 0);
    return Fail(env, info, generator.errorText());
  }
  const DatalogGenerationResult& r = *result;
  QTextStream& out = program.out();
  out << "Generated " << r.tags << " tag(s) (" << r.newTags << " new in TagTable) in the " << where << ":" << Qt::endl;
  out << "  " << Count(r.rows()) << " row(s): " << Count(r.floatRows) << " in FloatTable, " << Count(r.stringRows)
      << " in StringTable, " << Count(r.nullRows) << " with a null value; " << Count(r.missingSamples)
      << " sample(s) left out as gaps" << Qt::endl;
  out << "  from " << from->toText(DateFormat::Sql) << " up to " << to->toText(DateFormat::Sql) << " (" << clock
      << "), every " << *step << " s: " << Count(r.steps) << " step(s), seed " << QString::number(seed) << Qt::endl;
  if (g.replace) out << "  " << Count(r.replacedRows) << " row(s) already in the range replaced" << Qt::endl;
  out << "Took " << QString::number(seconds, 'f', 1) << " s." << Qt::endl;
  program.log().WriteLog(QStringLiteral("Generated %1 row(s) of %2 tag(s) in %3 s").arg(r.rows()).arg(r.tags).arg(seconds),
                         0);
  // Without --add-to-tag-list the command ends here; the configuration is neither changed nor
  // saved.
  if (!tagList) return Exit::kOk;
  QStringList keys;
  // The keys come from the same series that was generated, so the tag list gets exactly the tags
  // that now have rows.
  for (const demo::Signal& s : g.series) keys << s.tagKey();
  try {
    const int added = tagList->add(keys);
    QString why;
    // At this point the values are already committed. A failed save therefore reports that the
    // datalog was written but the tag list was not.
    if (!SaveCollectorConfiguration(program, &why)) {
      return Fail(env, info, QStringLiteral("the values are in the datalog, but the tag list was not saved: ") + why);
    }
    out << "Tag list: " << added << " tag(s) added, " << tagList->size() << " in all; configuration saved to "
        << program.config().path() << Qt::endl;
    // Even after a successful save, a list too full to take every generated tag ends the command
    // with a failure exit.
    if (const int left = tagList->missing(keys); left > 0) {
      return Fail(env, info, QStringLiteral("the tag list is full (%1 tags): %2 of the generated tags are not in it")
                                 .arg(TagSelectionModel::kMaxTags)
                                 .arg(left));
    }
  } catch (const QorError& e) {
    // A QorError from add or the save is reported the same way as a failed save: the values stay
    // in the datalog.
    return Fail(env, info, QStringLiteral("the values are in the datalog, but the tag list was not saved: ") + e.text());
  }
  return Exit::kOk;
}

}  // namespace qor::ctl
