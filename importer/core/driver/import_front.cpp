/*
 * Runs one import in three stages. GatherVariables opens the host's root connection, checks
 * credentials and the collector version in interactive mode, and reads the collector, its
 * variables, last runs and lock dates. ChooseDateRange sets the default start and end on the
 * gathered last runs from a fixed range, the configuration, the clock or a dialog. ExecuteImport
 * hands the result to CommonImport. Each public entry answers NotRun when a stage stops early,
 * logging why and, for host failures, showing a message box.
 */
#include "importer/core/driver/import_front.h"

#include "foundation/config/qor_configuration.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "common/importer_config_keys.h"
#include "common/interface_id.h"
#include "common/program_identity.h"
#include "importer/core/common_var_gatherer.h"
#include "common/value_conversions.h"

namespace qor {

namespace {

constexpr const char* kNothingToImport = "Nothing to import into at this time.";
constexpr const char* kCancelledByUser = "Import cancelled by user.";
// Or-ed into the version warning's box style beside kExclamation, together with helpFile_ and
// kVersionHelpContext.
constexpr int kHelpButton = 16384;

QString LogDate(const DateTime& d) { return d.toText(DateFormat::Log); }
QString Text(const char* s) { return QString::fromLatin1(s); }
// Converts minutes to whole seconds, rounded to nearest: 90.5 minutes gives 5430 seconds, and
// -0.01 minutes (-0.6 s) gives -1.
int64_t Seconds(double minutes) { return std::llround(minutes * 60.0); }

}  // namespace

ImportFront::ImportFront(const ImportEnvironment& env, ImportObserver observer)
    : env_(env), observer_(std::move(observer)) {}

void ImportFront::Box(const QString& prompt, const std::optional<QString>& title) const {
  env_.msgBox->QorMsgBox(prompt, MsgBox::kExclamation, title);
}

ImportOutcome ImportFront::RunImport(bool testMode) {
  std::optional<GatheredImport> gathered = GatherVariables();
  if (!gathered) return ImportOutcome::NotRun;
  // A gathering that succeeded but found no variables is logged and not run.
  if (gathered->gatherer->TotalVariable() < 1) {
    Log(Text(kNothingToImport), 0);
    return ImportOutcome::NotRun;
  }
  if (!ChooseDateRange(*gathered)) return ImportOutcome::NotRun;
  return ExecuteImport(*gathered, testMode);
}

ImportOutcome ImportFront::RunImportForSelectedVariables(bool testMode) {
  // Both refusals happen before any connection is opened.
  if (env_.serviceMode) {
    Log(QStringLiteral("Operation is not supported in NTSERVICE mode."), 0);
    return ImportOutcome::NotRun;
  }
  if (env_.seams.variablePicker == nullptr) {
    Log(QStringLiteral("Operation is not supported without the variable picker window."), 0);
    return ImportOutcome::NotRun;
  }
  std::optional<GatheredImport> gathered = GatherVariables();
  if (!gathered) return ImportOutcome::NotRun;
  if (gathered->gatherer->TotalVariable() < 1) {
    Log(Text(kNothingToImport), 0);
    return ImportOutcome::NotRun;
  }
  VariablePicker::Result picked = env_.seams.variablePicker->Pick(*gathered->gatherer);
  if (picked.cancelled) {
    Log(Text(kCancelledByUser), 0);
    return ImportOutcome::NotRun;
  }
  if (!picked.gatherer) {
    Log(QStringLiteral("Nothing returned. Unable to import."), 0);
    return ImportOutcome::NotRun;
  }
  if (picked.gatherer->TotalVariable() < 1) {
    Log(Text(kNothingToImport), 0);
    return ImportOutcome::NotRun;
  }
  // The picked set keeps the gathered last runs and lock dates: a selection must not escape them.
  GatheredImport selection{std::move(picked.gatherer), std::move(gathered->lastRuns)};
  CommonVarGatherer& g = *selection.gatherer;
  Log(QStringLiteral("User selected %1 variable(s) in %2 facility(s) that are linked to Collector ")
              .arg(g.TotalVariable())
              .arg(g.TotalFacility()) +
          env_.config->item(Text(ImporterKeys::kG2ServerInterfaceId)),
      0);
  // Logs each picked variable at level 1 as facility~variable.
  for (g.MoveFirst(); !g.EOF_Facility(); g.MoveNext_Facility()) {
    for (; !g.EOF_Variable(); g.MoveNext_Variable()) {
      Log(QStringLiteral("User Selected Variable Detail : ") + g.Current_Facility() + QStringLiteral("~") +
              QString::number(g.Current_Variable()),
          1);
    }
  }
  if (!ChooseDateRange(selection)) return ImportOutcome::NotRun;
  return ExecuteImport(selection, testMode);
}

// Ok is the only result that lets the caller go on; the two failures show a box. Any unlisted
// value also answers false, without a box.
bool ImportFront::ReportConnect(ImportHost::ConnectResult result, const QString& errorText) {
  switch (result) {
    case ImportHost::ConnectResult::Ok:
      return true;
    case ImportHost::ConnectResult::ManagerInitFailed:
      Box(QStringLiteral("Unable to init Zintra Connection Manager"));
      return false;
    case ImportHost::ConnectResult::ConnectFailed:
      Box(QStringLiteral("Error :\n") + errorText, QStringLiteral("Failed to connect to Zintra"));
      return false;
  }
  return false;
}

std::optional<GatheredImport> ImportFront::GatherVariables() {
  env_.activity->logger().LSM_Run();
  ImportHost& host = *env_.host;
  QString errorText;
  if (!ReportConnect(host.OpenRoot(&errorText), errorText)) return std::nullopt;
  // The guard closes the root connection on every return below. On the normal path CloseRoot is
  // also called explicitly after the reads, so it runs twice.
  struct CloseRoot {
    ImportHost& host;
    ~CloseRoot() { host.CloseRoot(); }
  } closeRoot{host};

  if (!env_.serviceMode) {
    // The login runs only when the setting is exactly "YES", a login seam exists and the root
    // connection is open. Otherwise the step is skipped without a log line.
    if (env_.config->item(Text(ImporterKeys::kPasswordProtectInteractiveImport)) == QStringLiteral("YES") &&
        env_.seams.superUserLogin != nullptr && host.RootConnection() != nullptr) {
      Log(QStringLiteral("Waiting for user to provide Zintra Super User credentials ..."), 0);
      const std::optional<QString> user = env_.seams.superUserLogin->Login(*host.RootConnection());
      if (!user) {
        Log(Text(kCancelledByUser), 0);
        return std::nullopt;
      }
      Log(QStringLiteral("Zintra user '") + user->toUpper() + QStringLiteral("' credentials were provided."), 0);
    }
    CheckCollectorVersion();
  }

  const QString configuredId = env_.config->item(Text(ImporterKeys::kG2ServerInterfaceId));
  const int32_t interfaceId = InterfaceIdOfText(configuredId);
  // The last runs are created with the run mode, so the host builds them as service-like or not.
  GatheredImport gathered{std::make_unique<CommonVarGatherer>(), host.NewLastRuns(env_.serviceMode)};
  CommonVarGatherer& g = *gathered.gatherer;
  if (!host.ReadAboutCollector(interfaceId, g)) {
    // A collector id still 0 after the failed read is taken to mean the configured collector does
    // not exist. Any other id means the read failed for another reason.
    if (g.CollectorID() == 0) {
      const QString message = QStringLiteral("Collector (id=") + configuredId +
                              QStringLiteral(") does not exist or has been deleted. Use 'Configuration \\ "
                                             "Collector Configuration' to select a collector.");
      Log(message, 0);
      Log(QStringLiteral("Unable to import at this time"), 0);
      Box(message);
    } else {
      const QString message = QStringLiteral("Cannot import without valid collector information.");
      Log(message, 0);
      Box(message);
    }
    return std::nullopt;
  }
  if (!g.CollectorEnabled()) {
    const QString message = QStringLiteral("Collector '") + g.CollectorName() +
                            QStringLiteral("' was marked as DISABLED by Zintra user '") +
                            g.CollectorChangedAuditUSer() + QStringLiteral("' on '") +
                            LogDate(g.CollectorChangedTimeStamp()) + QStringLiteral("'");
    Log(message, 0);
    Log(QStringLiteral("Unable to import at this time"), 0);
    Box(message);
    return std::nullopt;
  }
  Log(QStringLiteral("Scanning all facilities for variables that are linked to Collector '") + g.CollectorName() +
          QStringLiteral("' ..."),
      0);
  if (!host.ReadZintra(interfaceId, g)) {
    Box(QStringLiteral("Failed to read Zintra for list of variables to import into."));
    return std::nullopt;
  }
  // Unreadable last runs only give a warning, and gathering goes on.
  if (!host.ReadLastRuns(g.CollectorID(), *gathered.lastRuns)) {
    Log(QStringLiteral("WARNING : Unable to read Last Run Settings from Zintra"), 0);
  }
  // Releases the root connection before the logging and the lock-date read, which the backend does
  // without root_.
  host.CloseRoot();

  Log(QStringLiteral("Found %1 variable(s) in %2 facility(s) that are linked to Collector '")
              .arg(g.TotalVariable())
              .arg(g.TotalFacility()) +
          g.CollectorName() + QStringLiteral("'"),
      0);
  QStringList facilities;
  // Builds the facility list for the lock dates while logging each variable at level 1.
  for (g.MoveFirst(); !g.EOF_Facility(); g.MoveNext_Facility()) {
    facilities << g.Current_Facility();
    for (; !g.EOF_Variable(); g.MoveNext_Variable()) {
      Log(QStringLiteral("Found Variable Detail : ") + g.Current_Facility() + QStringLiteral("~") +
              QString::number(g.Current_Variable()),
          1);
    }
  }
  // Facility ids are joined with '~': facilities A and B give "A~B". A failure shows a box, but
  // the gathering is still returned and the import continues.
  if (!host.ReadLockDates(facilities.join(QLatin1Char('~')), *gathered.lastRuns)) {
    Box(QStringLiteral("Failed to read Lock Dates for Zintra facilites."));
  } else {
    env_.pump();
  }
  return gathered;
}

void ImportFront::CheckCollectorVersion() {
  if (env_.serviceMode) return;
  const QString configuredId = env_.config->item(Text(ImporterKeys::kG2ServerInterfaceId));
  const int32_t interfaceId = InterfaceIdOfText(configuredId);
  // A configured id that InterfaceIdOfText turns into 0 skips the check.
  if (interfaceId == 0) return;
  std::optional<QString> version;
  QString errorText;
  if (!ReportConnect(env_.host->CollectorVersion(interfaceId, &version, &errorText), errorText)) return;
  // Without a version row there is nothing to validate.
  if (version) ValidateCollectorVersion(*version);
}

void ImportFront::ValidateCollectorVersion(const QString& version) {
  const QString given = version.trimmed();
  const QString program = ImporterIdentity::VersionText();
  // An empty stored version, or one equal to the program's, passes without a warning.
  if (given.isEmpty() || given == program) return;
  const QString t = QStringLiteral("The collector that you selected links to a different version (") + given +
                    QStringLiteral(")  of the interface than the inteface that is current running (") + program +
                    QStringLiteral(")");
  Log(QStringLiteral("Warning : ") + t, 0);
  env_.msgBox->QorMsgBox(QStringLiteral("Warning :\n") + t +
                             QStringLiteral("\nYou need to update your g2_server_lu file or link the collector to the "
                                            "correct version in Zintra client."),
                         MsgBox::kExclamation | kHelpButton, QStringLiteral("Version Validation Failed"), helpFile_,
                         kVersionHelpContext);
}

DateTime ImportFront::DefaultLastRun() {
  const QString text = env_.config->item(Text(ImporterKeys::kDefaultLastRun));
  // A setting that does not parse as a date falls back to yesterday's date by the program clock,
  // and the substitution is logged.
  if (const std::optional<DateTime> date = DateOf(text)) return *date;
  const DateTime fallback = env_.clock->now().date().addDays(-1);
  Log(QStringLiteral("WARNING : ") + Text(ImporterKeys::kDefaultLastRun) + QStringLiteral(" '") + text +
          QStringLiteral("' is not a date; ") + LogDate(fallback) + QStringLiteral(" is used instead."),
      0);
  return fallback;
}

// A fixed range given to the front wins over the configured fixed start and end dates. A
// configured date that does not parse becomes a default DateTime. This always answers true.
bool ImportFront::UseFixedDates(GatheredImport& gathered) {
  DateRange range;
  if (fixedRange_) {
    range = *fixedRange_;
  } else {
    range.start = DateOf(env_.config->item(Text(ImporterKeys::kFixStartDate))).value_or(DateTime());
    range.end = DateOf(env_.config->item(Text(ImporterKeys::kFixEndDate))).value_or(DateTime());
  }
  gathered.lastRuns->setDefaultStart(range.start);
  gathered.lastRuns->setDefaultEnd(range.end);
  return true;
}

namespace {

bool HideUi(const QorConfiguration& config) {
  return config.item(Text(ImporterKeys::kHideUi)) == QStringLiteral("TRUE");
}

}  // namespace

bool ImportFront::AskForRange(GatheredImport& gathered, const std::function<std::optional<DateRange>()>& ask) {
  // A fixed range, or HIDE_UI "TRUE", never asks, even when a dialog seam exists.
  if (fixedRange_ || HideUi(*env_.config)) return UseFixedDates(gathered);
  // Checked before ask runs, because both callers' lambdas dereference env_.seams.dateRange.
  if (env_.seams.dateRange == nullptr) {
    Log(QStringLiteral("No date range was given and none can be asked for without a window; nothing imported."), 0);
    return false;
  }
  Log(QStringLiteral("Waiting for user to select import date range ..."), 0);
  const std::optional<DateRange> range = ask();
  if (!range) {
    Log(Text(kCancelledByUser), 0);
    return false;
  }
  gathered.lastRuns->setDefaultStart(range->start);
  gathered.lastRuns->setDefaultEnd(range->end);
  Log(QStringLiteral("Date Range selected : from ") + LogDate(range->start) + QStringLiteral(" to ") +
          LogDate(range->end),
      0);
  return true;
}

bool ImportFront::ChooseDateRange(GatheredImport& gathered) {
  // An indirect-type configuration takes the UTC path in both modes. Otherwise the service runs
  // from DEFAULT_LAST_RUN to now without asking.
  if (ConvertsToTrue(env_.config->item(Text(ImporterKeys::kG2IndirectType)))) return ChooseDateRangeUTC(gathered);
  if (env_.serviceMode) {
    gathered.lastRuns->setDefaultStart(DefaultLastRun());
    gathered.lastRuns->setDefaultEnd(env_.clock->now());
    return true;
  }
  return AskForRange(gathered, [&] { return env_.seams.dateRange->ChooseLocal(*gathered.gatherer); });
}

bool ImportFront::ChooseDateRangeUTC(GatheredImport& gathered) {
  const CommonVarGatherer& g = *gathered.gatherer;
  if (env_.serviceMode) {
    // Start is DEFAULT_LAST_RUN moved back by the collector offset in minutes. End is now cut to
    // the whole hour and moved back by the interface offset: at 14:37 with an offset of 60, the
    // end is 13:00 of today.
    const DateTime start = DefaultLastRun().addSeconds(-Seconds(g.CollectorTimezoneOffset()));
    const DateTime now = env_.clock->now();
    const DateTime end = now.date().addHours(now.hour()).addSeconds(-Seconds(g.InterfaceTimezoneOffset()));
    gathered.lastRuns->setDefaultStart(start);
    gathered.lastRuns->setDefaultEnd(end);
    Log(QStringLiteral("NT Service UTC Dates from: ") + LogDate(start) + QStringLiteral(" to ") + LogDate(end), 5);
    return true;
  }
  return AskForRange(gathered, [&] {
    return env_.seams.dateRange->ChooseUtc(g.CollectorTimeZoneID(), g.CollectorTimezoneOffset(),
                                           g.InterfaceTimezoneOffset());
  });
}

ImportOutcome ImportFront::ExecuteImport(GatheredImport& gathered, bool testMode) {
  Log(QStringLiteral("Import started."), 0);
  // The counters are copied whatever the result, so they also cover a failed or cancelled run.
  CommonImport import(env_, observer_);
  const CommonImport::Result result = import.Run(gathered, testMode);
  counters_ = import.counters();
  switch (result) {
    case CommonImport::Result::Completed:
      Log(QStringLiteral("Import was successful."), 0);
      return ImportOutcome::Successful;
    case CommonImport::Result::Failed:
      Log(QStringLiteral("Import terminated with error(s)."), 0);
      return ImportOutcome::TerminatedWithErrors;
    // Cancelled, and any value the switch does not list, ends as ImportOutcome::Cancelled, with no
    // closing line logged here.
    case CommonImport::Result::Cancelled:
      break;
  }
  return ImportOutcome::Cancelled;
}

}  // namespace qor
