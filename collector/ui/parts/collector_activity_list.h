#pragma once
// CollectorActivityList: the activity list lstActivityLog of the tray and view windows, the visible
// log of the collector's work. It is the program's ActivitySink: LogActivity appends each line and
// selects it, so the newest line is in view; the program's activity log applies the verbosity and
// empties a list holding more than 10000 lines before the next one.
#include <QListWidget>

#include "common/program/activity_log.h"

namespace qor {

class CollectorActivityList : public QListWidget, public ActivitySink {
  Q_OBJECT
 public:
  explicit CollectorActivityList(QWidget* parent = nullptr);

  void AppendActivityLine(const QString& line) override;
  void ClearActivity() override;
  int ActivityLineCount() const override;

  QStringList lines() const;
};

}  // namespace qor
