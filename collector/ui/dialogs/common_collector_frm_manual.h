#pragma once
// CommonCollectorFrmManual: the historical import dialog, a thin view over
// CommonCollectorFrmManualModel. Two text fields, txtStartDate ("Start Date:", today at midnight
// when it opens) and txtEndDate ("End Date:", now), each with a calendar button
// (btnStartCalendar, btnEndCalendar) that puts the chosen day into its field and keeps the field's
// time of day. "Run" (btnRun) corrects the dates as the model says and closes with response 1;
// "Close" (btnClose), and closing the window any other way, close with response 2.
#include <QDialog>

#include "collector/service/historical_import.h"

class QLineEdit;
class QToolButton;

namespace qor {

class CommonCollectorFrmManual : public QDialog {
  Q_OBJECT
 public:
  CommonCollectorFrmManual(CommonCollectorFrmManualModel& model, const QString& caption, QWidget* parent = nullptr);

  int response() const { return model_.response(); }
  void reject() override;

 private:
  QToolButton* CalendarButton(const QString& name, QLineEdit* field);

  CommonCollectorFrmManualModel& model_;
  QLineEdit* start_;
  QLineEdit* end_;
};

}  // namespace qor
