/*
 * Forwards each CollectorRunSource call unchanged to the CustomCollectorSourceReader held by
 * reference and returns its answer. The adapter keeps no state and makes no checks of its own, so
 * the reader must outlive it.
 */
#include "collector/service/collector_run_source.h"

#include "collector/source/custom_collector_source_reader.h"

namespace qor {

bool SourceReaderRunSource::OkToRun() { return reader_.OkToRun(); }
bool SourceReaderRunSource::StartRunning() { return reader_.StartRunning(); }
bool SourceReaderRunSource::StopRunning() { return reader_.StopRunning(); }
void SourceReaderRunSource::SettingsChanged() { reader_.SettingsChanged(); }

// The observer is passed straight through, so the reader's progress reports and cancel checks
// reach the scheduler's callbacks directly.
CollectorRunResult SourceReaderRunSource::ProcessData(const CollectorRunObserver& observer) {
  return reader_.ProcessData(observer);
}

CollectorRunResult SourceReaderRunSource::ProcessHistoricalData(const DateTime& start, const DateTime& end,
                                                                const CollectorRunObserver& observer) {
  return reader_.ProcessHistoricalData(start, end, observer);
}

bool SourceReaderRunSource::CleanXML_Dir() { return reader_.CleanXML_Dir(); }

}  // namespace qor
