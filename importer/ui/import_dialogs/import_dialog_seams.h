#pragma once
// ImportDialogSeams: the windows an interactive import opens, plugged into the program's seams
// (ImporterProgram::seams()) for as long as this object lives:
//   dateRange        CommonUIDatePicker / CommonUIDatePickerUTC
//   variablePicker   CommonPickVariable
//   superUserLogin   CommonUISuperUserLogin
//   connectProgress  CommonUIConnectProgress
// Every window is created for one showing, modal over the owner, and released after it. The
// destructor sets those four seams back to null. The configuration password seam is not touched.
// It also keeps the time utilities whose server offset the UTC date-range window measures, so the
// measured offset lasts as long as the windows do.
#include <memory>

class QWidget;

namespace qor {

class ImporterProgram;

class ImportDialogSeams {
 public:
  ImportDialogSeams(ImporterProgram& program, QWidget* owner);
  ~ImportDialogSeams();
  ImportDialogSeams(const ImportDialogSeams&) = delete;
  ImportDialogSeams& operator=(const ImportDialogSeams&) = delete;

 private:
  struct Adapters;
  ImporterProgram& program_;
  std::unique_ptr<Adapters> adapters_;
};

}  // namespace qor
