#pragma once
// ActivityLog: the program's LogActivity, the one place activity lines go. Every line goes to the
// program log at its level; outside service mode, when the log's verbosity allows the level and a
// window has attached its activity list (ActivitySink), the line is also appended there. The
// list is kept from growing without bound: one holding more than clearBeforeAbove lines is
// emptied before the line is appended, one holding more than clearAfterAbove after it (the
// importer's list: 32000 and 20000; the collector's: 10000 and never). Service mode never
// touches a window. Parts that cannot see this class take its line writer (line()).
#include <QString>
#include <limits>

#include "foundation/log/activity_line.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {

// The activity list of the open window (the importer's main window, the collector's tray or view
// window, the command-line tool's console).
class ActivitySink {
 public:
  virtual ~ActivitySink() = default;
  // Appends the line and selects it.
  virtual void AppendActivityLine(const QString& line) = 0;
  virtual void ClearActivity() = 0;
  virtual int ActivityLineCount() const = 0;
};

struct ActivityListLimits {
  static constexpr int kNever = std::numeric_limits<int>::max();
  int clearBeforeAbove = 32000;
  int clearAfterAbove = 20000;
};

class ActivityLog {
 public:
  static constexpr int kClearBeforeAbove = ActivityListLimits{}.clearBeforeAbove;
  static constexpr int kClearAfterAbove = ActivityListLimits{}.clearAfterAbove;

  ActivityLog(QorLoggerTXT& log, bool serviceMode, ActivityListLimits limits = {})
      : log_(log), serviceMode_(serviceMode), limits_(limits) {}

  void setSink(ActivitySink* sink) { sink_ = sink; }
  ActivitySink* sink() const { return sink_; }
  bool serviceMode() const { return serviceMode_; }
  // Fixed by the start-up from the command line; the attached list stays attached.
  void setServiceMode(bool value) { serviceMode_ = value; }
  QorLoggerTXT& logger() const { return log_; }

  void LogActivity(const QString& text, int level) const;
  void ClearActivityLog() const;
  // Appends to the attached list only (not the log, no verbosity rule): the lines a window's own
  // action reports there (a connection test over its dialog). Nothing without a list.
  void AppendToList(const QString& line) const;
  // Whether a line of that level would be kept anywhere; lets hot paths skip building it.
  bool wants(int level) const;
  // LogActivity as a line writer, for the parts below the program (foundation/log/activity_line.h).
  ActivityLine line() const;

 private:
  bool showsInList(int level) const;

  QorLoggerTXT& log_;
  bool serviceMode_;
  ActivityListLimits limits_;
  ActivitySink* sink_ = nullptr;
};

}  // namespace qor
