#pragma once
// CommonUIDatePickerUTC: the date-range window of the indirect interface type over
// CommonUIDatePickerUTCModel: the shortcut list, the zone list "Display Time With Regard To:"
// (cboTimeZone), the two pickers each with its "UTC Time:" label (UTC_Start, UTC_End). Opening
// (the first show) runs the model's Load (which asks the host for the collector's zone name and
// the server's clock); every change of a picker or of the zone refreshes the labels. "Import"
// hands back what the labels show; closing the window any other way counts as Cancel.
#include <QDialog>
#include <functional>

#include "importer/ui/import_dialogs/date_range_controls.h"

class QComboBox;
class QLabel;
class QToolBar;

namespace qor {

class CommonUIDatePickerUTCModel;

class CommonUIDatePickerUTC : public QDialog {
  Q_OBJECT

 public:
  using ShowHelp = std::function<void(int topic)>;

  // The model is initialised (Init) before the window is shown.
  CommonUIDatePickerUTC(CommonUIDatePickerUTCModel& model, ShowHelp showHelp, QWidget* parent = nullptr);

  void ButtonClick(const QString& key);
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowModelRange();
  void ShowLabels();

  CommonUIDatePickerUTCModel& model_;
  ShowHelp showHelp_;
  DateRangeControls controls_;
  QComboBox* zones_ = nullptr;
  QLabel* utcStart_ = nullptr;
  QLabel* utcEnd_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  bool loaded_ = false;
};

}  // namespace qor
