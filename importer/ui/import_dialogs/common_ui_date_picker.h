#pragma once
// CommonUIDatePicker: the local date-range window ("Select Date Range to Import") over
// CommonUIDatePickerModel. Opening (the first show) runs the model's Load and shows its range;
// choosing a shortcut fills the pickers; pickers edited by hand go back to the model. "Import"
// and "Cancel" end the modal showing; closing the window any other way counts as Cancel.
#include <QDialog>
#include <functional>

#include "importer/ui/import_dialogs/date_range_controls.h"

class QToolBar;

namespace qor {

class CommonUIDatePickerModel;

class CommonUIDatePicker : public QDialog {
  Q_OBJECT

 public:
  using ShowHelp = std::function<void(int topic)>;

  CommonUIDatePicker(CommonUIDatePickerModel& model, ShowHelp showHelp, QWidget* parent = nullptr);

  // The toolbar's dispatch; the key is compared in lower case ("wizard", "help", "cancel").
  void ButtonClick(const QString& key);
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowModelRange();

  CommonUIDatePickerModel& model_;
  ShowHelp showHelp_;
  DateRangeControls controls_;
  QToolBar* toolBar_ = nullptr;
  bool loaded_ = false;
};

}  // namespace qor
