/*
 * Sends an activity line to the callback when set, else to the logger, else drops it.
 */
#include "foundation/log/activity_line.h"

#include "foundation/log/qor_logger_txt.h"

namespace qor {

void WriteActivityLine(const ActivityLine& activity, QorLoggerTXT* log, const QString& line, int level) {
  if (activity) {
    activity(line, level);
  } else if (log) {
    log->WriteLog(line, level);
  }
}

}  // namespace qor
