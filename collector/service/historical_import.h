#pragma once
// The historical import ("merge" on the tray and view windows) without widgets.
//
// CommonCollectorFrmManualModel: the dialog. On load the start field holds today at midnight and
// the end field now, written as log dates ("mm/dd/yyyy HH:nn:ss"). "Run" (btnRun) corrects the
// fields and closes with response 1:
//   end:   not a date: now, with "Invalid End Date, using: " + end; later than now: now, silently;
//   start: not a date: the day before the end's date at midnight, with "Invalid Start Date,
//          using: " + start;
//   when start lies one whole hour or more after end: the day before the end's date at midnight,
//          with "Start date can not come after end date, using: " + start.
// "Close" (btnClose) closes with response 2. Activity lines at level 0.
//
// RunHistoricalImport: what the window does with response 1. It checks the dates again: a start
// that is not a date logs "ERROR: Invalid Start Date", an end that is not a date "ERROR: Invalid
// End Date", an end more than an hour before the start "ERROR: The end date must come after the
// start date"; each cancels the run. Otherwise beforeRun (the tray window enters MANUAL),
// "Manually processing data from <start> to <end>", the run into the historical folder, and
// "Finished Manual Processing". An error escaping the run logs "ERROR: btnManual_Click() " + text.
#include <QString>
#include <functional>
#include <optional>

#include "collector/source/collector_run.h"
#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/host/common_collector_utilities.h"

namespace qor {

class CollectorRunSource;

// How the dialog's fields and the import's lines write a date.
QString HistoricalDateText(const DateTime& date);
// A field's date: any of the date forms operators write (DateTime::parseAny); nullopt otherwise.
std::optional<DateTime> HistoricalDateOfText(const QString& text);

class CommonCollectorFrmManualModel {
 public:
  enum Response { kNoResponse = 0, kRunResponse = 1, kCloseResponse = 2 };

  CommonCollectorFrmManualModel(const Clock& clock, ActivityLine logActivity);

  void Form_Load();
  int btnRun_Click();
  int btnClose_Click();

  // The two fields as the user typed them.
  QString startText;
  QString endText;

  int response() const { return response_; }
  // The dates chosen; set by btnRun_Click.
  std::optional<DateTime> StartDate() const { return start_; }
  std::optional<DateTime> EndDate() const { return end_; }

 private:
  void Activity(const QString& line) const;

  const Clock& clock_;
  ActivityLine logActivity_;
  int response_ = kNoResponse;
  std::optional<DateTime> start_;
  std::optional<DateTime> end_;
};

// The caller's checks: the error line, or empty when the run may go on.
QString HistoricalRangeError(const std::optional<DateTime>& start, const std::optional<DateTime>& end);

// Runs a checked historical import; nullopt when the checks cancelled it.
std::optional<CollectorRunResult> RunHistoricalImport(CollectorRunSource& source, const ActivityLine& logActivity,
                                                      const std::optional<DateTime>& start,
                                                      const std::optional<DateTime>& end,
                                                      const std::function<void()>& beforeRun = {},
                                                      const CollectorRunObserver& observer = {});

}  // namespace qor
