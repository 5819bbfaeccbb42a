#pragma once
// ActivityLine: how a part that any program (or a test) may use hands over its activity lines:
// the owning program's LogActivity (common/program/activity_log.h: the window's list and the
// log). A part made without one writes those lines to its log alone; WriteActivityLine is that
// rule, written once for every such part.
#include <QString>
#include <functional>

namespace qor {

class QorLoggerTXT;

using ActivityLine = std::function<void(const QString& line, int level)>;

// To activity when it is set, else to log at that level (nothing when log is null too).
void WriteActivityLine(const ActivityLine& activity, QorLoggerTXT* log, const QString& line, int level);

}  // namespace qor
