/*
 * A dialog that runs one test read against the program's source services through
 * CommonTestSourceModel. The constructor fills the query and filter fields from the model's
 * starting values. Each test button calls takeFields to copy every field back into the model, then
 * calls TestReadDouble or TestReadString and shows the answer in lblResult. The model sees the
 * user's edits only when a test button is pressed.
 */
#include "importer/ui/config_dialogs/common_test_source.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {
namespace {

// Both showing the value and reading it back use Qt::UTC. The round trip through toQDateTime and
// fromQDateTime therefore keeps the same clock reading that was loaded.
QDateTimeEdit* DateField(const QString& name, const DateTime& value, QWidget* parent) {
  auto* field = new QDateTimeEdit(parent);
  field->setObjectName(name);
  field->setTimeSpec(Qt::UTC);  // naive dates: no daylight-saving gaps
  // Shows month first and uses a 24-hour clock.
  field->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
  field->setCalendarPopup(true);
  field->setDateTime(value.toQDateTime(Qt::UTC));
  return field;
}

}  // namespace

// The model is built from the program's source services and message box, and it is the dialog's
// only state besides the widgets.
CommonTestSource::CommonTestSource(ImporterProgram& program, QWidget* parent)
    : QDialog(parent), model_(program.sourceServices(), program.msgBox()) {
  setObjectName(QStringLiteral("CommonTestSource"));
  setWindowTitle(QLatin1String(CommonTestSourceModel::kCaption));

  auto* layout = new QVBoxLayout(this);
  QGroupBox* query = Frame(QStringLiteral("Query"), this);
  auto* form = new QFormLayout(query);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  statistic_ = new QComboBox(query);
  statistic_->setObjectName(QStringLiteral("cboStatistic"));
  // Because the box is editable, a statistic that is not in the list can be typed. setCurrentText
  // below also shows the model's value even when it matches no item.
  statistic_->setEditable(true);
  statistic_->addItems({QStringLiteral("AVERAGE"), QStringLiteral("TOTAL"), QStringLiteral("MINIMUM"),
                        QStringLiteral("MAXIMUM"), QStringLiteral("MINTIME"), QStringLiteral("MAXTIME"),
                        QStringLiteral("RANGE"), QStringLiteral("DIFF"), QStringLiteral("FIRST"), QStringLiteral("LAST"),
                        QStringLiteral("COUNT"), QStringLiteral("INVENTORY")});
  statistic_->setCurrentText(model_.statistic);
  // Source tag and filters are plain text fields. Their text goes to the model exactly as typed,
  // and no check is made here.
  sourceTag_ = TextField(QStringLiteral("txtSourceTag"), query);
  sourceTag_->setText(model_.sourceTag);
  sourceTag_->setMinimumWidth(260);
  start_ = DateField(QStringLiteral("dtStart"), model_.startDate, query);
  end_ = DateField(QStringLiteral("dtEnd"), model_.endDate, query);
  form->addRow(QStringLiteral("Statistic"), statistic_);
  form->addRow(QStringLiteral("Source Tag"), sourceTag_);
  form->addRow(QStringLiteral("Start Date"), start_);
  form->addRow(QStringLiteral("End Date"), end_);
  layout->addWidget(query);

  // Every filter field may be left empty; takeFields still copies the empty text into the model.
  QGroupBox* filters = Frame(QStringLiteral("Filters (optional)"), this);
  auto* filterForm = new QFormLayout(filters);
  filterOp_ = TextField(QStringLiteral("txtFilterOp"), filters);
  filterTag_ = TextField(QStringLiteral("txtFilterTag"), filters);
  filterValue_ = TextField(QStringLiteral("txtFilterValue"), filters);
  highRange_ = TextField(QStringLiteral("txtHighRange"), filters);
  lowRange_ = TextField(QStringLiteral("txtLowRange"), filters);
  deadBand_ = TextField(QStringLiteral("txtDeadBand"), filters);
  filterForm->addRow(QStringLiteral("Filter Operator"), filterOp_);
  filterForm->addRow(QStringLiteral("Filter Tag"), filterTag_);
  filterForm->addRow(QStringLiteral("Filter Value"), filterValue_);
  filterForm->addRow(QStringLiteral("High Range"), highRange_);
  filterForm->addRow(QStringLiteral("Low Range"), lowRange_);
  filterForm->addRow(QStringLiteral("Deadband"), deadBand_);
  layout->addWidget(filters);

  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("lblResult"));
  // Selectable so the answer can be copied out of the window.
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(result_);

  auto* buttons = new QHBoxLayout;
  auto* testDouble = new QPushButton(QStringLiteral("Test Read Double"), this);
  testDouble->setObjectName(QStringLiteral("btnTestDouble"));
  // As the default button, pressing Enter runs the double test.
  testDouble->setDefault(true);
  auto* testString = new QPushButton(QStringLiteral("Test Read String"), this);
  testString->setObjectName(QStringLiteral("btnTestString"));
  auto* close = new QPushButton(ButtonIcon(QStringLiteral("close"), this), QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(testDouble);
  buttons->addWidget(testString);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // The flag chooses the read: false reads a double, true reads a string.
  connect(testDouble, &QPushButton::clicked, this, [this] { test(false); });
  connect(testString, &QPushButton::clicked, this, [this] { test(true); });
  // Close only rejects the dialog. Nothing is kept between openings.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(460);
}

// Copies every field unconditionally, so the model always matches the window at the moment of the
// test.
void CommonTestSource::takeFields() {
  model_.statistic = statistic_->currentText();
  model_.sourceTag = sourceTag_->text();
  model_.startDate = DateTime::fromQDateTime(start_->dateTime());
  model_.endDate = DateTime::fromQDateTime(end_->dateTime());
  model_.filterOp = filterOp_->text();
  model_.filterTag = filterTag_->text();
  model_.filterValue = filterValue_->text();
  model_.highRange = highRange_->text();
  model_.lowRange = lowRange_->text();
  model_.deadBand = deadBand_->text();
}

// For example, if Test Read String returns "abc", the label shows "Text Result: abc". A double
// test with answer "12.5" shows "Double Result: 12.5".
void CommonTestSource::test(bool text) {
  takeFields();
  const QString answer = text ? model_.TestReadString() : model_.TestReadDouble();
  result_->setText((text ? QStringLiteral("Text Result: ") : QStringLiteral("Double Result: ")) + answer);
}

}  // namespace qor
