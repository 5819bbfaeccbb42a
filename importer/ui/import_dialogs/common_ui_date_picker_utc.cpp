/*
 * Builds the UTC date-range window: the shared shortcut list and pickers, a zone list, and a "UTC
 * Time:" label under each picker. CommonUIDatePickerUTCModel holds the range, the zone and the UTC
 * texts. Every picker or zone change writes the model and then refreshes the labels from it. The
 * model's Load runs on the first show and fills the zone list. Model-to-widget updates are made
 * quietly, so ShowModelRange refreshes the labels itself.
 */
#include "importer/ui/import_dialogs/common_ui_date_picker_utc.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include "importer/core/daterange/common_ui_date_picker_utc_model.h"
#include "importer/ui/import_dialogs/dialog_toolbar.h"

namespace qor {
namespace {

// Adds a read-only, selectable "UTC Time:" row under a picker's frame. The minimum width is
// measured from a sample in the display format, so the label does not resize as its text changes.
QLabel* UtcLabel(const QString& name, QGroupBox* frame) {
  auto* label = new QLabel(frame);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00 ")));
  auto* row = new QFormLayout();
  row->addRow(new QLabel(QStringLiteral("UTC Time:"), frame), label);
  // The cast holds because Frame in date_range_controls gives every frame a QVBoxLayout.
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
  return label;
}

}  // namespace

CommonUIDatePickerUTC::CommonUIDatePickerUTC(CommonUIDatePickerUTCModel& model, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), model_(model), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("CommonUIDatePickerUTC"));
  setWindowTitle(QString::fromLatin1(CommonUIDatePickerUTCModel::kCaption));
  setModal(true);

  const auto dispatch = [this](const QString& key) { ButtonClick(key); };
  toolBar_ = NewDialogToolBar(this);
  AddToolButton(toolBar_, QStringLiteral("Import"), QStringLiteral("wizard"),
                QStringLiteral("Start Import for selected variables"), dispatch);
  AddToolButton(toolBar_, QStringLiteral("Help"), QStringLiteral("help"), QString(), dispatch);
  AddToolButton(toolBar_, QStringLiteral("Cancel"), QStringLiteral("cancel"), QStringLiteral("Cancels Import"),
                dispatch);

  controls_ = BuildDateRangeControls(this);
  auto* zoneFrame = new QGroupBox(QStringLiteral("Display Time With Regard To:"), this);
  auto* zoneLayout = new QVBoxLayout(zoneFrame);
  zones_ = new QComboBox(zoneFrame);
  zones_->setObjectName(QStringLiteral("cboTimeZone"));
  zones_->setEditable(false);
  zoneLayout->addWidget(zones_);
  utcStart_ = UtcLabel(QStringLiteral("UTC_Start"), controls_.startFrame);
  utcEnd_ = UtcLabel(QStringLiteral("UTC_End"), controls_.endFrame);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(toolBar_);
  layout->addWidget(controls_.shortcutFrame);
  layout->addWidget(zoneFrame);
  layout->addWidget(controls_.startFrame);
  layout->addWidget(controls_.endFrame);
  layout->addStretch();
  setMinimumWidth(380);
  setTabOrder(controls_.shortcuts, zones_);
  setTabOrder(zones_, controls_.start);
  setTabOrder(controls_.start, controls_.end);

  connect(controls_.shortcuts, &QComboBox::activated, this, [this](int index) {
    if (model_.ChooseShortcut(controls_.shortcuts->itemText(index))) ShowModelRange();
  });
  // Changing the zone changes only how the range is shown, so just the labels are refreshed.
  connect(zones_, &QComboBox::currentIndexChanged, this, [this](int index) {
    model_.setZone(index);
    ShowLabels();
  });
  connect(controls_.start, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
    // The model is updated before ShowLabels, so the label shows this edit.
    model_.setStart(FromPickerValue(value));
    ShowLabels();
  });
  connect(controls_.end, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
    model_.setEnd(FromPickerValue(value));
    ShowLabels();
  });
}

void CommonUIDatePickerUTC::showEvent(QShowEvent* event) {
  if (!loaded_) {
    loaded_ = true;
    // Load asks the host for data, so a wait cursor is shown meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.Load();
    QApplication::restoreOverrideCursor();
    {
      // Blocked so clear (index -1) and addItems (index 0) do not call setZone with indexes in
      // between; only the model's zone is selected.
      const QSignalBlocker block(zones_);
      zones_->clear();
      zones_->addItems(model_.zoneEntries());
      zones_->setCurrentIndex(model_.zone());
    }
    ShowModelRange();
    controls_.shortcuts->setFocus();
  }
  QDialog::showEvent(event);
}

void CommonUIDatePickerUTC::ShowModelRange() {
  SetPickerQuietly(controls_.start, model_.start());
  SetPickerQuietly(controls_.end, model_.end());
  if (model_.shortcutIndex() >= 0) {
    const QSignalBlocker block(controls_.shortcuts);
    controls_.shortcuts->setCurrentIndex(model_.shortcutIndex());
  }
  // Needed because SetPickerQuietly suppresses dateTimeChanged, so the picker handlers' own
  // ShowLabels does not run.
  ShowLabels();
}

void CommonUIDatePickerUTC::ShowLabels() {
  utcStart_->setText(model_.utcStartText());
  utcEnd_->setText(model_.utcEndText());
}

void CommonUIDatePickerUTC::ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("wizard")) {
    // Refreshing after Import makes the labels show exactly what the model handed back.
    model_.Import();
    ShowLabels();
    accept();
  } else if (k == QLatin1String("cancel")) {
    reject();
  } else if (k == QLatin1String("help")) {
    if (showHelp_) showHelp_(CommonUIDatePickerUTCModel::kHelpTopic);
  }
}

// Covers Escape and the close button as well as Cancel, so the model is told of every close other
// than Import.
void CommonUIDatePickerUTC::reject() {
  model_.Cancel();
  QDialog::reject();
}

}  // namespace qor
