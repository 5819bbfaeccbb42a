#pragma once
// ActivityList: the main window's activity list lstActivityLog, the visible log of interactive
// work. It is the program's ActivitySink: LogActivity appends each line (and selects it, so the
// newest line is in view); the program's ActivityLog applies the verbosity and the size limits.
// Lines are shown in a fixed-pitch font, their tab-separated columns lined up on every eighth
// column; each item keeps the line as written (Qt::UserRole). Clicking a line (or pressing Enter on it) reports its
// text through lineChosen, which the window copies into its status bar.
#include <QListWidget>

#include "common/program/activity_log.h"

namespace qor {

class ActivityList : public QListWidget, public ActivitySink {
  Q_OBJECT
 public:
  explicit ActivityList(QWidget* parent = nullptr);

  void AppendActivityLine(const QString& line) override;
  void ClearActivity() override;
  int ActivityLineCount() const override;

  // Every line as written, first to last.
  QStringList lines() const;

 signals:
  void lineChosen(const QString& text);
};

}  // namespace qor
