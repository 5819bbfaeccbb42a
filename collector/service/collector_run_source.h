#pragma once
// CollectorRunSource: what the collector's scheduler and its windows ask of the source reader.
// SourceReaderRunSource hands the calls to the program's CustomCollectorSourceReader; tests give
// the scheduler a fake instead.
#include "collector/source/collector_run.h"
#include "foundation/core/date_time.h"

namespace qor {

class CustomCollectorSourceReader;

class CollectorRunSource {
 public:
  virtual ~CollectorRunSource() = default;

  // Pre-start checks (output folder, datalog, tags); the reader reports what failed.
  virtual bool OkToRun() = 0;
  virtual bool StartRunning() = 0;
  virtual bool StopRunning() = 0;
  // The configuration changed: tags and datalog settings again for the next run.
  virtual void SettingsChanged() = 0;
  // One scheduled run into the live folder; the observer is asked between tags whether to stop.
  virtual CollectorRunResult ProcessData(const CollectorRunObserver& observer) = 0;
  // One run by hand into the historical folder.
  virtual CollectorRunResult ProcessHistoricalData(const DateTime& start, const DateTime& end,
                                                   const CollectorRunObserver& observer) = 0;
  // Housekeeping of the output folders.
  virtual bool CleanXML_Dir() = 0;
};

class SourceReaderRunSource final : public CollectorRunSource {
 public:
  explicit SourceReaderRunSource(CustomCollectorSourceReader& reader) : reader_(reader) {}

  bool OkToRun() override;
  bool StartRunning() override;
  bool StopRunning() override;
  void SettingsChanged() override;
  CollectorRunResult ProcessData(const CollectorRunObserver& observer) override;
  CollectorRunResult ProcessHistoricalData(const DateTime& start, const DateTime& end,
                                           const CollectorRunObserver& observer) override;
  bool CleanXML_Dir() override;

 private:
  CustomCollectorSourceReader& reader_;
};

}  // namespace qor
