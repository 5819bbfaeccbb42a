#pragma once
// A source reader stand-in for the scheduler: answers what the test sets, records every call in
// order, and runs a test hook inside ProcessData (where the real reader lets events through).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "collector/service/collector_run_source.h"

namespace qor::test {

class FakeRunSource final : public CollectorRunSource {
 public:
  bool okToRun = true;
  bool startRunning = true;
  CollectorRunStatus runStatus = CollectorRunStatus::Completed;
  // Called inside ProcessData with the run's observer, like a window event let through.
  std::function<void(const CollectorRunObserver&)> duringRun;
  QStringList calls;
  std::optional<bool> cancelledAtEnd;  // what the observer answered when the last run ended
  std::optional<std::pair<DateTime, DateTime>> historicalRange;

  int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

  bool OkToRun() override {
    calls << QStringLiteral("OkToRun");
    return okToRun;
  }
  bool StartRunning() override {
    calls << QStringLiteral("StartRunning");
    return okToRun && startRunning;
  }
  bool StopRunning() override {
    calls << QStringLiteral("StopRunning");
    return true;
  }
  void SettingsChanged() override { calls << QStringLiteral("SettingsChanged"); }
  CollectorRunResult ProcessData(const CollectorRunObserver& observer) override {
    calls << QStringLiteral("ProcessData");
    if (duringRun) duringRun(observer);
    cancelledAtEnd = observer.cancelled();
    CollectorRunResult result;
    result.status = cancelledAtEnd.value() ? CollectorRunStatus::Cancelled : runStatus;
    return result;
  }
  CollectorRunResult ProcessHistoricalData(const DateTime& start, const DateTime& end,
                                           const CollectorRunObserver&) override {
    calls << QStringLiteral("ProcessHistoricalData");
    historicalRange = {start, end};
    return {};
  }
  bool CleanXML_Dir() override {
    calls << QStringLiteral("CleanXML_Dir");
    return true;
  }
};

}  // namespace qor::test
