#pragma once
// CommonTestSource ("Source Read Test"): one query on the data files, a thin view over
// CommonTestSourceModel. cboStatistic (editable, the supported statistics), txtSourceTag, dtStart,
// dtEnd, txtFilterOp, txtFilterTag, txtFilterValue, txtHighRange, txtLowRange, txtDeadBand;
// btnTestDouble ("Test Read Double"), btnTestString ("Test Read String"), btnClose ("Close").
// The answer is shown in a message box and in lblResult.
#include <QDialog>

#include "importer/dialogs/common_test_source_model.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;

namespace qor {

class ImporterProgram;

class CommonTestSource : public QDialog {
  Q_OBJECT

 public:
  explicit CommonTestSource(ImporterProgram& program, QWidget* parent = nullptr);

 private:
  void takeFields();
  void test(bool text);

  CommonTestSourceModel model_;
  QComboBox* statistic_;
  QLineEdit* sourceTag_;
  QDateTimeEdit* start_;
  QDateTimeEdit* end_;
  QLineEdit* filterOp_;
  QLineEdit* filterTag_;
  QLineEdit* filterValue_;
  QLineEdit* highRange_;
  QLineEdit* lowRange_;
  QLineEdit* deadBand_;
  QLabel* result_;
};

}  // namespace qor
