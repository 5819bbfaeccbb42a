/*
 * Drives one import. Run reads the settings and variable records, then walks the gatherer's
 * facilities. ProcessFacility checks lock dates and opens a writer; ProcessVariable configures the
 * source for each record and may fill its cache; ProcessSlots queries each slot and passes found
 * values to WriteValue. Every step returns a Step, and any non-Ok result unwinds straight back to
 * Run, which logs statistics and maps it to a Result. settings_, source_, gatherer_ and writer_
 * are set in Run or ProcessFacility and used by every later step, so the helpers rely on that call
 * order.
 */
#include "importer/core/driver/common_import.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/config/qor_configuration.h"
#include "importer/core/time_slots.h"
#include "importer/core/driver/host_write_retry.h"
#include "importer/core/driver/source_values.h"
#include "importer/core/round_to_decimals.h"
#include "common/value_conversions.h"
#include "common/var_type_functions.h"
#include "common/numeric_text.h"

namespace qor {

namespace {

QString LogDate(const DateTime& d) { return d.toText(DateFormat::Log); }
QString VariableTag(const CommonTypeVarRec& r) {
  return r.gName() + QStringLiteral(" (#") + QString::number(r.gNumber()) + QStringLiteral(")");
}

// Waits longer than this are cut into steps so a stop request is seen within one step.
constexpr int64_t kWaitStepMilliseconds = 200;

// The driver's step for the outcome of a retried host write.
template <typename Step>
Step StepOfHostWrite(HostWriteOutcome outcome) {
  // Written continues the import and Cancelled stops it. GaveUp, meaning the retries ran out, maps
  // to Fatal and ends the import as Failed.
  switch (outcome) {
    case HostWriteOutcome::Written: return Step::Ok;
    case HostWriteOutcome::Cancelled: return Step::Cancelled;
    case HostWriteOutcome::GaveUp: break;
  }
  return Step::Fatal;
}

}  // namespace

CommonImport::CommonImport(const ImportEnvironment& env, ImportObserver observer)
    : env_(env), observer_(std::move(observer)) {}

bool CommonImport::Wait(int64_t milliseconds) const {
  if (milliseconds > 0) {
    // An injected sleep replaces the stepped loop entirely, so with it set, cancellation is
    // checked only once the whole wait is over.
    if (env_.sleep) {
      env_.sleep(milliseconds);
    } else {
      // Sleeps in steps of at most 200 ms, checking the observer before each step: a 450 ms wait
      // sleeps 200, 200, then 50. A cancel during the first step ends the wait after that step.
      for (int64_t left = milliseconds; left > 0 && !Cancelled(); left -= kWaitStepMilliseconds) {
        QThread::msleep(static_cast<unsigned long>(std::min(left, kWaitStepMilliseconds)));
      }
    }
  }
  return !Cancelled();
}

void CommonImport::LogStatistics() const {
  // Elapsed time is passed in seconds; before Run starts the clock, it is 0.
  const QStringList lines = StatisticsBlock(counters_, startClock_.isValid() ? startClock_.nsecsElapsed() / 1e9 : 0.0);
  for (const QString& line : lines) Log(line, 0);
}

void CommonImport::Report(int64_t slotIndex, int64_t slotCount) {
  // Without a progress callback, the slot fields of progress_ are left untouched as well.
  if (!observer_.progress) return;
  progress_.slotIndex = slotIndex;
  progress_.slotCount = slotCount;
  observer_.progress(progress_);
}

CommonImport::Result CommonImport::Run(GatheredImport& gathered, bool testMode) {
  // Settings are re-read on every Run, so configuration changes take effect at the next import.
  settings_ = ImportSettings::Read(*env_.config);
  gatherer_ = gathered.gatherer.get();
  ImporterState& state = *env_.state;
  // The source is kept across imports only when staticCommonImport is set and a source already
  // exists; otherwise a fresh one replaces it.
  if (!state.currentSource || !settings_.staticCommonImport) {
    Log(QStringLiteral("StartImport: Custom Source Reset"), 0);
    state.currentSource = env_.host->NewSource();
  }
  source_ = state.currentSource.get();
  testMode_ = testMode;
  // A failed read returns before the clock starts and before any statistics are logged; this is
  // the Failed path that has no statistics block.
  if (!env_.host->ReadVariableTable(*gatherer_, variables_)) return Result::Failed;
  const QString writeAs = gatherer_->CollectorWriteAsUser().trimmed();
  // The untrimmed user name becomes the audit override only when it has non-blank content; a blank
  // name clears the override.
  state.values.setAuditUserOverride(writeAs.isEmpty() ? QString() : gatherer_->CollectorWriteAsUser());
  startTime_ = env_.clock->now();
  startClock_.start();

  progress_ = ImportProgress();
  progress_.facilityCount = gatherer_->TotalFacility();
  progress_.variableCount = gatherer_->TotalVariable();
  int32_t facilityIndex = 0;
  for (gatherer_->MoveFirst(); !gatherer_->EOF_Facility(); gatherer_->MoveNext_Facility()) {
    // The cancel check runs before each facility. A cancel between facilities finds
    // unfinishedFacility_ already cleared by the last finished one, so the "before all facilities"
    // message is chosen.
    const Step step = Cancelled() ? Step::Cancelled : ProcessFacility(gathered, ++facilityIndex);
    if (step == Step::Ok) continue;
    LogStatistics();
    // Fatal returns without the stopped-on-request line; the statistics have still been logged
    // just above.
    if (step == Step::Fatal) return Result::Failed;
    Log(unfinishedFacility_.isEmpty()
            ? QStringLiteral("Import stopped on request before all facilities were processed.")
            : QStringLiteral("Import stopped on request before facility '%1' was finished; its last run date was "
                             "not stored.")
                  .arg(unfinishedFacility_),
        0);
    return Result::Cancelled;
  }
  LogStatistics();
  return Result::Completed;
}

CommonImport::Step CommonImport::ProcessFacility(GatheredImport& gathered, int32_t facilityIndex) {
  LastRunPort& lastRuns = *gathered.lastRuns;
  const QString facility = gatherer_->Current_Facility();
  const QString* name = gatherer_->FacilID2FacilNameHash.find(facility);
  // A facility id missing from the name hash is logged with an empty name rather than failing.
  const QString facilityName = name ? *name : QString();
  progress_.facilityIndex = facilityIndex;
  progress_.facilityId = facility;
  // This is set before any check so that a failure or cancel anywhere below names this facility;
  // every Ok exit clears it.
  unfinishedFacility_ = facility;

  // e is read before the start shift and is the date later persisted as the last run date.
  const DateTime e = lastRuns.EndDate(facility);
  Log(QStringLiteral("Processing facility '%1' (%2)").arg(facilityName, facility), 0);
  // Without its lock date nothing may be written into the facility; the others go on.
  const QString lockProblem = lastRuns.LockDateProblem(facility);
  if (!lockProblem.isEmpty()) {
    Log(QStringLiteral("Unable to import into '%1' (%2) because %3. The facility was skipped and its Last Run Date "
                       "was not stored.")
            .arg(facilityName, facility, lockProblem),
        0);
    // Skipped facilities still advance the variable index by their variable count, so overall
    // progress keeps pace with variableCount.
    progress_.variableIndex += gatherer_->VariablesOf(facility).size();
    unfinishedFacility_.clear();
    return Step::Ok;
  }
  if (lastRuns.ViolatesLockDate(facility)) {
    Log(QStringLiteral("Unable to import into '%1' because selected date range violates Lock Date of %2")
            .arg(facilityName, LogDate(lastRuns.LockDate(facility))),
        0);
    progress_.variableIndex += gatherer_->VariablesOf(facility).size();
    unfinishedFacility_.clear();
    return Step::Ok;
  }
  DateTime s = lastRuns.StartDate(facility);
  const DateTime end = lastRuns.EndDate(facility);
  // The shift moves only the start: with startShiftMinutes = -15, a range starting at 00:00 starts
  // at 23:45 the day before.
  if (settings_.startShiftMinutes != 0) s = s.addMinutes(settings_.startShiftMinutes);
  source_->PrepareForNextFacility(gatherer_->CollectorTimezoneOffset(), gatherer_->CollectorTimezoneOffset(),
                                  gatherer_->InterfaceTimezoneOffset());
  Log(QStringLiteral("Date Range for import into %1 is set to %2 to %3").arg(facility, LogDate(s), LogDate(end)), 0);

  writer_ = env_.host->NewFacilityWriter();
  writer_->setFacilID(facility);
  writer_->setLockDate(lastRuns.LockDate(facility));
  writer_->setTestMode(testMode_);
  for (; !gatherer_->EOF_Variable(); gatherer_->MoveNext_Variable()) {
    const int32_t variable = gatherer_->Current_Variable();
    ++progress_.variableIndex;
    const CommonTypeVarRec* record = variables_.GetVarRecord(facility, variable);
    // Variables without a record for this facility are counted in progress and skipped before the
    // cancel check.
    if (record == nullptr) continue;
    if (Cancelled()) return Step::Cancelled;
    progress_.variableName = record->gName();
    progress_.variableNumber = record->gNumber();
    // Report(0, 0) announces the new variable before its slot count is known.
    Report(0, 0);
    const Step step = ProcessVariable(*record, s, end);
    if (step != Step::Ok) return step;
  }
  // Every value of the facility must be stored before its last run date may move.
  const Step committed = CommitFacilityWrites();
  if (committed != Step::Ok) return committed;
  // The last run date moves only in service mode and only when the source does not hold it. A
  // persist failure is logged as a warning and does not stop the import.
  if (!source_->HoldLastRunDate() && env_.serviceMode) {
    if (!lastRuns.PersistLastRunDate(gatherer_->CollectorID(), facility, e)) {
      Log(QStringLiteral("WARNING : Unable to persist Last Run Date ") + LogDate(e), 0);
    }
  }
  writer_.reset();
  unfinishedFacility_.clear();
  return Step::Ok;
}

CommonImport::Step CommonImport::ProcessVariable(const CommonTypeVarRec& record, const DateTime& start,
                                                 const DateTime& end) {
  Log(QStringLiteral("Processing ") + VariableTag(record), 0);
  // Per-variable source state is reset first, then every filter and tag setting from the record is
  // applied, all before Validate checks them.
  source_->PrepareForNextVariable();
  source_->setDeadBand(SourceValueOfColumn(record.gDeadBand()));
  source_->setFilterOp(record.gFilterOperand());
  source_->setFilterTag(record.gFilterTag());
  source_->setFilterValue(record.gFilterValue());
  source_->setHighRangeFilter(SourceValueOfColumn(record.gHighRangeFilter()));
  source_->setLowRangeFilter(SourceValueOfColumn(record.gLowRangeFilter()));
  source_->setSourceStatistic(record.gScadaStat());
  source_->setSourceTag(record.gScadaTag());
  ++counters_.attemptedVariables;

  CommonTypeDateManager slotIter(settings_.indirect);
  if (!slotIter.Init(start, end, record, gatherer_->CollectorTimezoneOffset())) {
    // An Init failure with Refusal::None ends the whole import as Failed; any other refusal only
    // skips this variable.
    if (slotIter.refusal() == CommonTypeDateManager::Refusal::None) return Step::Fatal;
    // The host has no table for such a variable: skip it, the other variables still get their data.
    Log(slotIter.failureMessage(), 0);
    ++counters_.variablesFailingValidation;
    return Step::Ok;
  }
  if (!source_->Validate()) {
    Log(QStringLiteral("Validation failed for ") + VariableTag(record) +
            QStringLiteral(". Skipping import for this variable."),
        0);
    ++counters_.variablesFailingValidation;
    return Step::Ok;
  }
  const int64_t n = slotIter.NumberOfSlots();
  // days is the absolute distance in calendar days between start and end; for example, the 1st to
  // the 31st of a month gives 30.
  const int64_t days = std::llabs(end.daysSinceZero() - start.daysSinceZero());
  if (CacheFillRequested(n, days)) {
    const DateTime first = slotIter.SlotStart();
    // The fill starts at the earlier of the first slot's start and the range start, so a slot
    // beginning before the range is also covered by the cache.
    source_->setStartDate(first >= start ? start : first);
    source_->setEndDate(end);
    const QueryResult fill = SourceQuery(QueryKind::CacheFill);
    if (fill.step != Step::Ok) return fill.step;
    // A fill that found nothing skips the variable without counting it as failing validation.
    if (!fill.found) {
      Log(QStringLiteral("Cache reader could not find data for ") + VariableTag(record) +
              QStringLiteral(". Skipping import for this variable."),
          0);
      return Step::Ok;
    }
    // wants(1) avoids building the string when no destination keeps it; note that the logged byte
    // figure uses n*24.
    if (env_.activity->wants(1)) {
      Log(QStringLiteral("Cache was successfully filled with %1 Bytes for ").arg(n * 24) + VariableTag(record), 1);
    }
  }
  return ProcessSlots(record, slotIter);
}

CommonImport::Step CommonImport::ProcessSlots(const CommonTypeVarRec& record, CommonTypeDateManager& slotIter) {
  // Variables without a source tag still walk every slot for progress and throttling, but they
  // never query or write.
  const bool read = !record.gScadaTag().isEmpty();
  const QueryKind kind = IsTextType(record.gVarType()) ? QueryKind::Text : QueryKind::Double;
  // Only in indirect mode, the collector offset times 60 is added to each date stamp as seconds:
  // an offset of 90 adds 5400 s, with llround absorbing fractions.
  const int64_t offsetSeconds =
      settings_.indirect ? std::llround(gatherer_->CollectorTimezoneOffset() * 60.0) : int64_t{0};
  const int64_t count = slotIter.NumberOfSlots();
  int64_t index = 0;
  for (; !slotIter.IsEOF(); slotIter.MoveNext()) {
    if (Cancelled()) return Step::Cancelled;
    // Slot numbers in progress reports are 1-based: the first slot reports 1 of count.
    Report(++index, count);
    if (read) {
      source_->setStartDate(slotIter.SlotStart());
      source_->setEndDate(slotIter.SlotEnd());
      const QueryResult query = SourceQuery(kind);
      if (query.step != Step::Ok) return query.step;
      // A missing value writes nothing for that slot, and the loop goes on.
      if (!query.value.isMissing()) {
        const Step step = WriteValue(query.value, record, slotIter.ZintraslotDateStamp().addSeconds(offsetSeconds));
        if (step != Step::Ok) return step;
      }
    }
    // The throttle pause runs after every slot, including slots that were not read.
    if (settings_.throttle && !ThrottlePerformance()) return Step::Cancelled;
  }
  return Step::Ok;
}

bool CommonImport::CacheFillRequested(int64_t slotCount, int64_t days) const {
  // The checks run in the order datapoints, days, bytes; the first that applies logs its reason,
  // and the remaining ones are not evaluated.
  if (!settings_.cacheEnabled) return false;
  if (settings_.limitByDatapoints && slotCount < settings_.datapointsSetpoint) {
    Log(QStringLiteral("Source Cache Fill Requested due to number of datapoints (%1) being less than %2")
            .arg(slotCount)
            .arg(settings_.datapointsSetpoint),
        1);
    return true;
  }
  if (settings_.limitByDays && days < settings_.daysSetpoint) {
    Log(QStringLiteral("Source Cache Fill Requested due to number of days (%1) being less than %2")
            .arg(days)
            .arg(settings_.daysSetpoint),
        1);
    return true;
  }
  // Bytes are estimated at 8 per slot: 500 slots give 4000, which requests a fill when
  // bytesSetpoint is 5000.
  if (settings_.limitByBytes && slotCount * 8 < settings_.bytesSetpoint) {
    Log(QStringLiteral("Source Cache Fill Requested due to number of Bytes (%1) being less than %2")
            .arg(slotCount * 8)
            .arg(settings_.bytesSetpoint),
        1);
    return true;
  }
  return false;
}

CommonImport::QueryResult CommonImport::SourceQuery(QueryKind kind) {
  // The array is indexed by QueryKind's underlying value, so its order must match the enum:
  // CacheFill, Text, Double.
  static const QString kPrefix[] = {QStringLiteral("CACHE_FILL_Query(): "), QStringLiteral("TXT_Query(): "),
                                    QStringLiteral("DBL_Query(): ")};
  const int32_t attempts = settings_.sourceAttempts;
  QueryResult result;
  // With sourceAttempts at 0 or below, the loop never runs and the query reports Fatal without
  // contacting the source.
  for (int32_t i = 1; i <= attempts; ++i) {
    if (env_.activity->wants(3)) Log(kPrefix[static_cast<int>(kind)] + source_->LogCustomSourceQuery(), 3);
    bool connectionError = false;
    if (kind == QueryKind::CacheFill) {
      result.found = source_->CacheFill(&connectionError);
      // A fill that found nothing ends here: there is nothing to retry.
      if (!result.found) return result;
    } else {
      result.value = kind == QueryKind::Text ? source_->GetTextResult(&connectionError)
                                             : source_->GetDoubleResult(&connectionError);
    }
    // Any result without a connection error counts as one physical read, whether or not it holds a
    // value.
    if (!connectionError) {
      ++counters_.physicalReads;
      return result;
    }
    ++counters_.sourceConnectionFailures;
    Log(QStringLiteral("Connection error occured while communicating with source. Will attempt to re-connect to "
                       "source for %1 times")
            .arg(attempts - i + 1),
        1);
    Log(QStringLiteral("Waiting for %1 seconds before attempting to re-connect ... ").arg(settings_.sourceWaitSeconds),
        1);
    // The connection is dropped only when the source is not kept between imports; a static source
    // keeps its connection through the wait.
    if (!settings_.staticCommonImport) source_->DestroyConnection();
    if (!Wait(int64_t{settings_.sourceWaitSeconds} * 1000)) return QueryResult{Step::Cancelled, false, {}};
    env_.pump();
  }
  // Reaching this point means every attempt hit a connection error.
  Log(QStringLiteral("Unable to connect to source."), 0);
  return QueryResult{Step::Fatal, false, {}};
}

CommonImport::Step CommonImport::WriteValue(const SourceValue& value, const CommonTypeVarRec& record,
                                            const DateTime& dateStamp) {
  // number starts at 1.0, and that is what the writer receives for text variables, which never
  // change it.
  double number = 1.0;
  QString text;
  if (IsTextType(record.gVarType())) {
    text = value.toText();
  } else {
    const std::optional<double> raw = value.toNumber();
    if (!raw) return Step::Ok;  // nothing numeric to store
    // Scaling comes before rounding: raw 12.3456 with factor 10 and 2 decimal places gives
    // 123.456, stored and written as 123.46.
    number = *raw * record.gScadaFactor();
    if (!std::isfinite(number)) return Step::Ok;  // the scaled value overflows: dropped
    if (record.gDecPlaces() != CommonTypeVarRec::kNoRounding) number = RoundToDecimals(number, record.gDecPlaces());
    text = formatNumber(number);
  }
  // Each call of the lambda is one attempt; RetryHostWrite calls it again after TargetFailed on
  // failure, so the level-9 line can appear once per attempt.
  const auto write = [&] {
    if (env_.activity->wants(9)) {
      const QString blank = QStringLiteral(" ");
      Log(QStringLiteral("About to write ") + record.gVarType() + blank + QString::number(record.gID()) + blank +
              LogDate(dateStamp) + blank + formatNumber(number) + blank + text + blank +
              QString::number(record.gDataApproval()),
          9);
    }
    if (!writer_->WriteToZintra(record.gVarType(), record.gID(), dateStamp, number, text, record.gDataApproval())) {
      return false;
    }
    // The outcome flags are read from the writer only after a write succeeded.
    RecordWriteOutcome(writer_->PerfromedWriteDateStamp(), record, text, writer_->PerfromedLogicalWrite(),
                       writer_->PerfromedPhysicalWrite(), writer_->ApprovalLevelDisabledWrite());
    return true;
  };
  return StepOfHostWrite<Step>(RetryHostWrite(
      settings_.targetAttempts, write, [this](int32_t attemptsLeft) { return TargetFailed(attemptsLeft); },
      [this](const QString& line, int level) { Log(line, level); }));
}

bool CommonImport::TargetFailed(int32_t attemptsLeft) {
  ++counters_.targetConnectionFailures;
  Log(QStringLiteral("Connection error occured while communicating with Zintra. Will attempt to re-connect to "
                     "source for %1 times")
          .arg(attemptsLeft),
      1);
  Log(QStringLiteral("Waiting for %1 seconds before attempting to re-connect ... ").arg(settings_.targetWaitSeconds),
      1);
  // The writer's connection is always dropped before the wait, unlike the source's, which stays
  // open in static mode.
  writer_->DestroyConnection();
  if (!Wait(int64_t{settings_.targetWaitSeconds} * 1000)) return false;
  env_.pump();
  return true;
}

CommonImport::Step CommonImport::CommitFacilityWrites() {
  // The commit reuses the write retry policy, so a commit that never succeeds ends the import as
  // Failed before the last run date can move.
  return StepOfHostWrite<Step>(RetryHostWrite(
      settings_.targetAttempts, [this] { return writer_->CommitWrites(); },
      [this](int32_t attemptsLeft) { return TargetFailed(attemptsLeft); },
      [this](const QString& line, int level) { Log(line, level); }));
}

void CommonImport::RecordWriteOutcome(const DateTime& written, const CommonTypeVarRec& record, const QString& text,
                                      bool logicalWrite, bool physicalWrite, bool approvalDisabled) {
  // left(16) keeps only the first 16 characters of the log-format date text.
  const QString line = QStringLiteral("Wrote ") + written.toText(DateFormat::Log).left(16) + QStringLiteral("  ") +
                       record.gFacilID() + QStringLiteral(":") + QString::number(record.gNumber()) +
                       QStringLiteral("\t") + record.gName() + QStringLiteral("\t") + text + QStringLiteral(" ") +
                       record.gUnits();
  // The three flags are independent: one write can count as both logical and physical, and an
  // approval-disabled write is counted as skipped and logged at level 1.
  if (logicalWrite) {
    ++counters_.logicalWrites;
    Log(line, 0);
  }
  if (physicalWrite) ++counters_.physicalWrites;
  if (approvalDisabled) {
    ++counters_.skippedWrites;
    Log(QStringLiteral("Approval Level of Data (Or Lock Date) disallowed interface to write record '") + line +
            QStringLiteral("'"),
        1);
  }
}

bool CommonImport::ThrottlePerformance() const {
  static const QString kHead = QStringLiteral("Error in ThrottlePerformance : Artificial Wait between Source Polling ");
  static const QString kIs = QStringLiteral(". Artificial Wait between Source Polling is: ");
  // pollWait is text. Each rejection below logs an error and returns without sleeping, so a bad
  // setting removes the pause rather than stopping the import.
  const std::optional<double> wait = NumberOfText(settings_.pollWait);
  if (!wait) {
    Log(kHead + QStringLiteral("needs to be a whole number between 1 and 9999") + kIs + QStringLiteral("0"), 0);
    return !Cancelled();
  }
  const double p = *wait;
  const QString pText = formatNumber(p);
  // The whole-number check works on the formatted text: 250.5 formats with a dot and is refused,
  // while 250 passes.
  if (pText.contains(QLatin1Char('.'))) {
    Log(kHead + QStringLiteral("needs to be a whole number") + kIs + pText, 0);
    return !Cancelled();
  }
  // Together with the next check, this keeps accepted pauses between 1 and 9999 milliseconds.
  if (p > 9999) {
    Log(kHead + QStringLiteral("is not less than 10,000") + kIs + pText, 0);
    return !Cancelled();
  }
  if (p < 1) {
    Log(kHead + QStringLiteral("is not greater than 0") + kIs + pText, 0);
    return !Cancelled();
  }
  Log(QStringLiteral("Throttle = True. System will sleep %1 milliseconds between queries.").arg(pText), 9);
  if (settings_.msgBefore) {
    Log(QStringLiteral("Processing DoEvents before putting the system to sleep. MsgBefore = True"), 9);
    env_.pump();
  } else {
    Log(QStringLiteral("Skipping DoEvents before putting the system to sleep. MsgBefore = False"), 9);
  }
  Log(QStringLiteral("Program will sleep for %1 milliseconds.").arg(pText), 9);
  // Wait returns false when cancelled, which ends the slot loop with Cancelled; the msgAfter pump
  // is then skipped.
  if (!Wait(static_cast<int64_t>(p))) return false;
  if (settings_.msgAfter) {
    Log(QStringLiteral("Processing DoEvents after putting the system to sleep. MsgAfter = True"), 9);
    env_.pump();
  } else {
    Log(QStringLiteral("Skipping DoEvents after putting the system to sleep. MsgAfter = False"), 9);
  }
  return !Cancelled();
}

}  // namespace qor
