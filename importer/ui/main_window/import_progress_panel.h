#pragma once
// ImportProgressPanel: the strip pnlImportProgress shown at the bottom of the main window while an
// import runs: what is being imported (lblImportProgress: facility, variable and slot), one bar
// over the variables of the import (prgImportVariables) and one over the slots of the current
// variable (prgImportSlots), and the Cancel button btnCancelImport. Cancel asks once: the button
// then reads "Cancelling..." and stays disabled until the import has stopped at the next slot
// boundary.
#include <QWidget>

#include "importer/core/driver/import_environment.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qor {

class IconManager;

class ImportProgressPanel : public QWidget {
  Q_OBJECT
 public:
  ImportProgressPanel(const IconManager& icons, QWidget* parent = nullptr);

  // Ready for a new import: empty bars, Cancel enabled, the caption ("Test import", "Import").
  void Start(const QString& caption);
  void Show(const ImportProgress& progress);
  // The import asked to stop has not yet reached a slot boundary.
  void ShowCancelling();

  QPushButton* cancelButton() const { return cancel_; }

 signals:
  void cancelClicked();

 private:
  QString caption_;
  QLabel* label_;
  QProgressBar* variables_;
  QProgressBar* slots_;
  QPushButton* cancel_;
};

}  // namespace qor
