/*
 * Runs a one-off source read for the test dialog. Test copies the typed query into a fresh
 * CustomSource and turns the optional number fields into missing or numeric values. It then
 * validates the query and asks for a text or double result. Show both displays and returns
 * whichever message ends the run.
 */
#include "importer/dialogs/common_test_source_model.h"

#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/source/adapter/custom_source.h"
#include "common/numeric_text.h"

namespace qor {
namespace {

// An optional number field: empty is missing; false when it holds text that is no number.
bool numberField(const QString& field, SourceValue* out) {
  // Whitespace-only counts as empty, so "  " gives a missing value and success.
  if (field.trimmed().isEmpty()) {
    *out = SourceValue();
    return true;
  }
  double v = 0;
  if (!parseNumericText(field, &v)) return false;
  *out = SourceValue(v);
  return true;
}

}  // namespace

QString CommonTestSourceModel::Show(const QString& message, const QString& title) {
  boxes_.QorMsgBox(message, MsgBox::kOkOnly, title);
  return message;
}

QString CommonTestSourceModel::Test(bool text) {
  const QString title = text ? QStringLiteral("Text Result") : QStringLiteral("Double Result");
  CustomSource source(services_);
  source.setSourceStatistic(statistic);
  source.setSourceTag(sourceTag);
  source.setStartDate(startDate);
  source.setEndDate(endDate);
  source.setFilterOp(filterOp);
  source.setFilterTag(filterTag);
  SourceValue filter, high, low, band;
  // The && chain stops at the first bad field, so later values stay missing. No read happens with
  // them, because a false numbersOk returns at the validation check below.
  const bool numbersOk = numberField(highRange, &high) && numberField(lowRange, &low) && numberField(deadBand, &band);
  // A filter value that isn't numeric is passed as its text: "ON" reaches the engine as text,
  // while "5" becomes the number 5.
  if (!numberField(filterValue, &filter)) filter = SourceValue(filterValue);  // compared as the engine sees it
  source.setFilterValue(filter);
  source.setHighRangeFilter(high);
  source.setLowRangeFilter(low);
  source.setDeadBand(band);
  if (!numbersOk || !source.Validate()) {
    return Show(QString::fromLatin1(kValidationFailed), QString::fromLatin1(kCaption));
  }
  bool executionError = false;
  const SourceValue result = text ? source.GetTextResult(&executionError) : source.GetDoubleResult(&executionError);
  if (executionError) return Show(QString::fromLatin1(kNoSource), title);
  if (result.isMissing()) return Show(QString::fromLatin1(kNull), title);
  return Show(result.toText(), title);
}

}  // namespace qor
