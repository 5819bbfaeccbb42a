#pragma once
// ActivityLog: LogActivity of the importer. Every line goes to the program log at its level; in
// interactive mode, when the log's verbosity allows the level and a window has plugged in its
// activity list, the line is also appended there (a list holding more than 32000 lines is emptied
// first, and one holding more than 20000 afterwards, so the list never grows without bound).
// Service mode never touches a window.
#include <QString>

#include "foundation/log/qor_logger_txt.h"
#include "importer/core/driver/import_seams.h"

namespace qor {

class ActivityLog {
 public:
  static constexpr int kClearBeforeAbove = 32000;
  static constexpr int kClearAfterAbove = 20000;

  ActivityLog(QorLoggerTXT& log, bool serviceMode) : log_(log), serviceMode_(serviceMode) {}

  void setSink(ActivitySink* sink) { sink_ = sink; }
  ActivitySink* sink() const { return sink_; }
  bool serviceMode() const { return serviceMode_; }
  QorLoggerTXT& logger() const { return log_; }

  void LogActivity(const QString& text, int level) const;
  void ClearActivityLog() const;
  // Whether a line of that level would be kept anywhere; lets hot paths skip building it.
  bool wants(int level) const;

 private:
  bool showsInList(int level) const;

  QorLoggerTXT& log_;
  bool serviceMode_;
  ActivitySink* sink_ = nullptr;
};

}  // namespace qor
