#pragma once
// CommonTestSourceModel: the "Source Read Test" dialog without its window. Its fields hold the
// query as the operator types it; each test creates a fresh CustomSource, passes the fields
// (an empty range, deadband or filter value field passes a missing value, a filled one its
// number) and asks for one result. The answer is shown in a message box and returned:
//   input that does not validate (or a range/deadband field that is no number):
//     "Input Validation Failed. Try different input."
//   an execution error: "Unable to Connect To Source"
//   a missing result: "[NULL]"; otherwise the value as text.
// Result boxes are titled "Double Result" or "Text Result".
#include <QString>

#include "foundation/core/date_time.h"
#include "importer/source/adapter/source_services.h"

namespace qor {

class QormsgBoxHandler;
class SourceValue;

class CommonTestSourceModel {
 public:
  static constexpr const char* kCaption = "Source Read Test";
  static constexpr const char* kValidationFailed = "Input Validation Failed. Try different input.";
  static constexpr const char* kNoSource = "Unable to Connect To Source";
  static constexpr const char* kNull = "[NULL]";

  CommonTestSourceModel(SourceServices services, QormsgBoxHandler& boxes)
      : services_(std::move(services)), boxes_(boxes) {}

  // The fields, with the dialog's initial values.
  QString statistic = QStringLiteral("AVERAGE");
  QString sourceTag = QStringLiteral("BIO_FIT_6001_1");
  DateTime startDate = DateTime::of(2002, 1, 14);
  DateTime endDate = DateTime::of(2002, 1, 15);
  QString filterOp;
  QString filterTag;
  QString filterValue;
  QString highRange;
  QString lowRange;
  QString deadBand;

  // "Test Read Double" and "Test Read String": the text shown.
  QString TestReadDouble() { return Test(false); }
  QString TestReadString() { return Test(true); }

 private:
  QString Test(bool text);
  QString Show(const QString& message, const QString& title);

  SourceServices services_;
  QormsgBoxHandler& boxes_;
};

}  // namespace qor
