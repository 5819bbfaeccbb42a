#pragma once
// CommonPickVariable: the variable picker window ("Pick Zintra Variables to Import Into") over
// CommonPickVariableModel. The list lpVars shows the rows the filter lets through, several of
// them selectable; cboFacility chooses the facility, txtSearch the search text (placeholder
// "Search"), which is applied once typing pauses for 600 ms (Timer1); btnClearSearch empties it.
// A header click sorts by that column. The toolbar: Import, Select All, Select None, Help,
// Cancel. Closing the window any other way counts as Cancel.
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QLabel;

namespace qor {

class CommonPickVariableModel;
class CommonVarGatherer;
class PickVariableTable;

class CommonPickVariable : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSearchDelayMs = 600;
  using ShowHelp = std::function<void(int topic)>;

  CommonPickVariable(CommonPickVariableModel& model, ShowHelp showHelp, QWidget* parent = nullptr);

  // Fills the lists from the gatherer; called before the window is shown.
  void PreLoadVariables(const CommonVarGatherer& gatherer);

  // The toolbar's dispatch; keys compared in lower case.
  void ButtonClick(const QString& key);
  void reject() override;

 private:
  void FilterVariableList();
  // The list shows the model's rows and selection again.
  void Relist();
  void TakeSelection();
  void ShowCounts();

  CommonPickVariableModel& model_;
  ShowHelp showHelp_;
  PickVariableTable* table_ = nullptr;
  QTableView* list_ = nullptr;
  QComboBox* facility_ = nullptr;
  QLineEdit* search_ = nullptr;
  QToolButton* clearSearch_ = nullptr;
  QTimer* searchDelay_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* counts_ = nullptr;
  bool relisting_ = false;
};

}  // namespace qor
