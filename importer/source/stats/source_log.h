#pragma once
// SourceLog: the program log as the source side writes to it. at(level) says whether a line of
// that level would be kept, so hot paths build a text only when it will be written. The
// activity sink, when set, carries lines that the program also shows in its activity list (the
// importer hands in its LogActivity); without one those lines go to the log alone.
#include <QString>
#include <functional>

#include "foundation/log/activity_line.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {

class SourceLog {
 public:
  using ActivitySink = ActivityLine;

  SourceLog() = default;
  explicit SourceLog(QorLoggerTXT* log, ActivitySink activity = {}) : log_(log), activity_(std::move(activity)) {}

  QorLoggerTXT* logger() const { return log_; }
  bool at(int level) const { return log_ && log_->enabled() && level <= log_->verbosity(); }
  void write(const QString& text, int level) const {
    if (at(level)) log_->WriteLog(text, level);
  }

  // Lines of the activity list: shown when the verbosity allows the level, and logged.
  bool activityAt(int level) const { return activity_ ? (!log_ || level <= log_->verbosity()) : at(level); }
  void activity(const QString& text, int level) const {
    // Without a sink the line is one of the log's, kept only when the log keeps its level.
    WriteActivityLine(activity_, at(level) ? log_ : nullptr, text, level);
  }

 private:
  QorLoggerTXT* log_ = nullptr;
  ActivitySink activity_;
};

}  // namespace qor
