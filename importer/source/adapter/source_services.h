#pragma once
// SourceServices: the process-wide objects the source adapter works with, handed in by whoever
// creates it (the import driver, the source read test). Only the configuration is required.
//   log       the program log (null: nothing is logged)
//   activity  the importer's LogActivity for the lines the activity list shows (null: the log)
//   config    the configuration store holding M30871\PATH and the collector keys
//   clock     where "now" comes from (null: the system clock)
//   events    lets window messages through at the start of a request (null: nothing to do)
//   dataFileKey  the data-file key that decrypts encrypted data files
//   files     the parsed files shared between adapters (null: the adapter keeps its own)
#include <QString>
#include <memory>

#include "importer/source/stats/source_log.h"

namespace qor {

class Clock;
class EventPump;
class ParsedFileCache;
class QorConfiguration;
class QorLoggerTXT;

struct SourceServices {
  QorLoggerTXT* log = nullptr;
  SourceLog::ActivitySink activity;
  QorConfiguration* config = nullptr;
  const Clock* clock = nullptr;
  const EventPump* events = nullptr;
  QString dataFileKey;
  std::shared_ptr<ParsedFileCache> files;

  SourceLog sourceLog() const { return SourceLog(log, activity); }
};

}  // namespace qor
