#pragma once
// CommonLastRunViewer: the "Last Run Dates" window. A grid of the designated collector's
// facilities with their stored last runs (Facility, Facility ID, Last Run Date, Audit User,
// Workstation, Netuser, IP, Local Path), read when the window is first shown; only the "Last Run
// Date" column can be edited. The toolbar saves the dates back ("Save Changes"), opens the help
// topic or closes the window. The logic is CommonLastRunViewerModel; the window keeps one for its
// lifetime. Ready to exec() right after construction.
#include <QDialog>
#include <memory>

class QTableWidget;
class QToolBar;

namespace qor {

class ImporterProgram;
class CommonLastRunViewerModel;

class CommonLastRunViewer : public QDialog {
  Q_OBJECT

 public:
  explicit CommonLastRunViewer(ImporterProgram& program, QWidget* parent = nullptr);
  ~CommonLastRunViewer() override;

  // The toolbar's dispatch; the key is compared in lower case ("save", "help", "close").
  void ButtonClick(const QString& key);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LoadLastRunDates();
  void FillGrid();
  void ReadGrid();

  ImporterProgram& program_;
  std::unique_ptr<CommonLastRunViewerModel> model_;
  QToolBar* toolBar_ = nullptr;
  QTableWidget* grid_ = nullptr;
  bool loaded_ = false;
};

}  // namespace qor
