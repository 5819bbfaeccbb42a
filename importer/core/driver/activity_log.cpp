/*
 * Sends each activity line to the program log and, when a window list is plugged in and the mode
 * and verbosity allow it, to that list as well. The list is emptied around the append to bound its
 * size.
 */
#include "importer/core/driver/activity_log.h"

namespace qor {

bool ActivityLog::showsInList(int level) const {
  return sink_ != nullptr && !serviceMode_ && log_.verbosity() >= level;
}

bool ActivityLog::wants(int level) const {
  return showsInList(level) || (log_.enabled() && log_.verbosity() >= level);
}

void ActivityLog::LogActivity(const QString& text, int level) const {
  if (showsInList(level)) {
    if (sink_->ActivityLineCount() > kClearBeforeAbove) sink_->ClearActivity();
    sink_->AppendActivityLine(text);
    if (sink_->ActivityLineCount() > kClearAfterAbove) sink_->ClearActivity();
  }
  log_.WriteLog(text, level);
}

void ActivityLog::ClearActivityLog() const {
  if (sink_ != nullptr) sink_->ClearActivity();
}

}  // namespace qor
