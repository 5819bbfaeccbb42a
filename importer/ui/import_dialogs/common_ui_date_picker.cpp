/*
 * Builds the local date-range window from the shared date-range controls and keeps them in step
 * with CommonUIDatePickerModel, which holds the range. Model-to-picker updates go through
 * SetPickerQuietly, so showing the model's range never echoes back through dateTimeChanged. Hand
 * edits do go to the model, each one as it happens. The shortcut list reacts to activated, which
 * fires only on a user choice, so setting its index from the model does not apply the shortcut
 * again.
 */
#include "importer/ui/import_dialogs/common_ui_date_picker.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include "importer/core/daterange/common_ui_date_picker_model.h"
#include "importer/ui/import_dialogs/dialog_toolbar.h"

namespace qor {

CommonUIDatePicker::CommonUIDatePicker(CommonUIDatePickerModel& model, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), model_(model), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("CommonUIDatePicker"));
  setWindowTitle(QString::fromLatin1(CommonUIDatePickerModel::kCaption));
  setModal(true);

  const auto dispatch = [this](const QString& key) { ButtonClick(key); };
  toolBar_ = NewDialogToolBar(this);
  AddToolButton(toolBar_, QStringLiteral("Import"), QStringLiteral("wizard"),
                QStringLiteral("Start Import for selected variables"), dispatch);
  AddToolButton(toolBar_, QStringLiteral("Help"), QStringLiteral("help"), QString(), dispatch);
  AddToolButton(toolBar_, QStringLiteral("Cancel"), QStringLiteral("cancel"), QStringLiteral("Cancels Import"),
                dispatch);

  controls_ = BuildDateRangeControls(this);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(toolBar_);
  layout->addWidget(controls_.shortcutFrame);
  layout->addWidget(controls_.startFrame);
  layout->addWidget(controls_.endFrame);
  layout->addStretch();
  setMinimumWidth(340);
  setTabOrder(controls_.shortcuts, controls_.start);
  setTabOrder(controls_.start, controls_.end);

  connect(controls_.shortcuts, &QComboBox::activated, this, [this](int index) {
    // When ChooseShortcut returns false, the pickers are left as they were.
    if (model_.ChooseShortcut(controls_.shortcuts->itemText(index))) ShowModelRange();
  });
  connect(controls_.start, &QDateTimeEdit::dateTimeChanged, this,
          [this](const QDateTime& value) { model_.setStart(FromPickerValue(value)); });
  connect(controls_.end, &QDateTimeEdit::dateTimeChanged, this,
          [this](const QDateTime& value) { model_.setEnd(FromPickerValue(value)); });
}

void CommonUIDatePicker::showEvent(QShowEvent* event) {
  // loaded_ makes Load run only on the first show; showing the window again keeps the user's
  // edits.
  if (!loaded_) {
    loaded_ = true;
    model_.Load();
    ShowModelRange();
    controls_.shortcuts->setFocus();
  }
  QDialog::showEvent(event);
}

void CommonUIDatePicker::ShowModelRange() {
  SetPickerQuietly(controls_.start, model_.start());
  SetPickerQuietly(controls_.end, model_.end());
  // A negative index means no shortcut matches the range, and the list keeps its current entry.
  if (model_.shortcutIndex() >= 0) {
    // Blocked so this programmatic change emits nothing back to the window.
    const QSignalBlocker block(controls_.shortcuts);
    controls_.shortcuts->setCurrentIndex(model_.shortcutIndex());
  }
}

void CommonUIDatePicker::ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("wizard")) {
    // The model takes the range before the modal showing ends.
    model_.Import();
    accept();
  } else if (k == QLatin1String("cancel")) {
    reject();
  } else if (k == QLatin1String("help")) {
    if (showHelp_) showHelp_(CommonUIDatePickerModel::kHelpTopic);
  }
}

// Escape and the frame's close button also end here, so model_.Cancel runs for every close other
// than Import.
void CommonUIDatePicker::reject() {
  model_.Cancel();
  QDialog::reject();
}

}  // namespace qor
