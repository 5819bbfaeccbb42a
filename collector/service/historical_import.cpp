/*
 * Holds the widget-free logic of the historical import. The dialog model takes its defaults from
 * the clock on Form_Load, and btnRun_Click turns the typed fields into corrected dates that it
 * keeps for the caller. RunHistoricalImport checks those dates again with HistoricalRangeError and
 * passes them to the source's ProcessHistoricalData, writing activity lines through an
 * ActivityLine that may be empty.
 */
#include "collector/service/historical_import.h"

#include <exception>

#include "collector/service/collector_run_source.h"
#include "foundation/core/qor_error.h"

namespace qor {
namespace {

void Line(const ActivityLine& logActivity, const QString& line) {
  // With an empty callback the line is dropped and not logged elsewhere.
  if (logActivity) logActivity(line, 0);
}

}  // namespace

QString HistoricalDateText(const DateTime& date) { return date.toText(DateFormat::Log); }

std::optional<DateTime> HistoricalDateOfText(const QString& text) { return DateTime::parseAny(text); }

CommonCollectorFrmManualModel::CommonCollectorFrmManualModel(const Clock& clock, ActivityLine logActivity)
    : clock_(clock), logActivity_(std::move(logActivity)) {}

void CommonCollectorFrmManualModel::Form_Load() {
  const DateTime now = clock_.now();
  startText = HistoricalDateText(now.date());
  endText = HistoricalDateText(now);
  // The response and the chosen dates are cleared, so a reopened dialog does not keep the previous
  // run's dates.
  response_ = kNoResponse;
  start_.reset();
  end_.reset();
}

int CommonCollectorFrmManualModel::btnRun_Click() {
  const DateTime now = clock_.now();
  DateTime end = now;
  if (const auto typed = HistoricalDateOfText(endText)) {
    // A typed end later than now is clamped to now without an activity line.
    end = *typed > now ? now : *typed;
  } else {
    Activity(QStringLiteral("Invalid End Date, using: ") + HistoricalDateText(end));
  }
  // This comes from the corrected end and serves as both start fallbacks: an end of 03/15 10:30
  // gives 03/14 00:00.
  const DateTime dayBeforeEnd = end.date().addDays(-1);
  DateTime start = dayBeforeEnd;
  if (const auto typed = HistoricalDateOfText(startText)) {
    start = *typed;
  } else {
    Activity(QStringLiteral("Invalid Start Date, using: ") + HistoricalDateText(start));
  }
  // Whole hours, counted toward zero: a start less than an hour after the end is kept.
  if (start.secondsTo(end) / 3600 < 0) {
    start = dayBeforeEnd;
    Activity(QStringLiteral("Start date can not come after end date, using: ") + HistoricalDateText(start));
  }
  start_ = start;
  end_ = end;
  response_ = kRunResponse;
  return response_;
}

int CommonCollectorFrmManualModel::btnClose_Click() {
  response_ = kCloseResponse;
  return response_;
}

void CommonCollectorFrmManualModel::Activity(const QString& line) const { Line(logActivity_, line); }

QString HistoricalRangeError(const std::optional<DateTime>& start, const std::optional<DateTime>& end) {
  if (!start) return QStringLiteral("ERROR: Invalid Start Date");
  if (!end) return QStringLiteral("ERROR: Invalid End Date");
  // The limit is strict: an end exactly 3600 seconds before the start passes, and one 3601 seconds
  // before fails.
  if (start->secondsTo(*end) < -3600) return QStringLiteral("ERROR: The end date must come after the start date");
  return QString();
}

std::optional<CollectorRunResult> RunHistoricalImport(CollectorRunSource& source, const ActivityLine& logActivity,
                                                      const std::optional<DateTime>& start,
                                                      const std::optional<DateTime>& end,
                                                      const std::function<void()>& beforeRun,
                                                      const CollectorRunObserver& observer) {
  const QString error = HistoricalRangeError(start, end);
  if (!error.isEmpty()) {
    Line(logActivity, error);
    return std::nullopt;
  }
  try {
    // beforeRun runs inside the try, so an error from it is reported like a run error, and no run
    // or start line follows.
    if (beforeRun) beforeRun();
    Line(logActivity, QStringLiteral("Manually processing data from ") + HistoricalDateText(*start) +
                          QStringLiteral(" to ") + HistoricalDateText(*end));
    CollectorRunResult result = source.ProcessHistoricalData(*start, *end, observer);
    Line(logActivity, QStringLiteral("Finished Manual Processing"));
    // A result is returned only when ProcessHistoricalData returns normally; every caught error
    // falls through to nullopt.
    return result;
  } catch (const QorError& e) {
    Line(logActivity, QStringLiteral("ERROR: btnManual_Click() ") + e.text());
  } catch (const std::exception& e) {
    Line(logActivity, QStringLiteral("ERROR: btnManual_Click() ") + QString::fromLocal8Bit(e.what()));
  }
  return std::nullopt;
}

}  // namespace qor
