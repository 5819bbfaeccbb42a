/*
 * Sends each activity line to the program log and, when showsInList allows it, to the attached
 * window list, trimming that list around each append.
 */
#include "common/program/activity_log.h"

namespace qor {

bool ActivityLog::showsInList(int level) const {
  return sink_ != nullptr && !serviceMode_ && log_.verbosity() >= level;
}

bool ActivityLog::wants(int level) const {
  return showsInList(level) || (log_.enabled() && log_.verbosity() >= level);
}

void ActivityLog::LogActivity(const QString& text, int level) const {
  if (showsInList(level)) {
    // Checking the count both before and after the append keeps the list bounded; with
    // clearAfterAbove at kNever only the first check can ever empty it.
    if (sink_->ActivityLineCount() > limits_.clearBeforeAbove) sink_->ClearActivity();
    sink_->AppendActivityLine(text);
    if (sink_->ActivityLineCount() > limits_.clearAfterAbove) sink_->ClearActivity();
  }
  log_.WriteLog(text, level);
}

void ActivityLog::ClearActivityLog() const {
  if (sink_ != nullptr) sink_->ClearActivity();
}

void ActivityLog::AppendToList(const QString& line) const {
  if (sink_ != nullptr) sink_->AppendActivityLine(line);
}

ActivityLine ActivityLog::line() const {
  return [this](const QString& text, int level) { LogActivity(text, level); };
}

}  // namespace qor
