#pragma once
// RunProgressPanel: the strip pnlRunProgress shown at the bottom of the tray and view windows while
// a collector run writes hours: what is being written (lblRunProgress: the run, the UTC hour and
// the tag), one bar over the hours of the run (prgRunHours) and one over the tags of the hour in
// progress (prgRunTags), and, for a run that may be stopped (a historical import), the button
// btnCancelRun. Cancel asks once: the button then reads "Cancelling..." and stays disabled until
// the run has stopped at the next tag; the hour in progress is not written.
#include <QWidget>

#include "collector/source/collector_run.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qor {

class RunProgressPanel : public QWidget {
  Q_OBJECT
 public:
  explicit RunProgressPanel(QWidget* parent = nullptr);

  // Ready for a new run: empty bars, the caption ("Scheduled run", "Historical import"), and the
  // Cancel button when the run may be stopped.
  void Start(const QString& caption, bool cancellable);
  void Show(const CollectorRunProgress& progress);
  void Finish();
  bool cancelRequested() const { return cancelRequested_; }
  // Asks the run to stop (as the Cancel button does).
  void RequestCancel();

  QPushButton* cancelButton() const { return cancel_; }
  QLabel* label() const { return label_; }

 signals:
  void cancelClicked();

 private:
  QString caption_;
  QLabel* label_;
  QProgressBar* hours_;
  QProgressBar* tags_;
  QPushButton* cancel_;
  bool cancelRequested_ = false;
};

}  // namespace qor
