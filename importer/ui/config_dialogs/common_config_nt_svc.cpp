/*
 * Builds the automated-import schedule window and moves values between its controls and
 * ScheduleSettingsModel. The constructor lays out four frames and gives each set of radio buttons
 * its own exclusive group. It hooks the three schedule options to followSchedule, then loads the
 * model and shows it. showModel writes each model field into its control and then enables only the
 * fields of the chosen schedule; takeFields does the reverse. Toolbar actions other than help and
 * close take the fields, run Check or Save, then show the model again.
 */
#include "importer/ui/config_dialogs/common_config_nt_svc.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {
namespace {

// Gives the radio button an object name so it can be found by name, like the other controls here.
QRadioButton* Option(const QString& name, const QString& caption, QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  return option;
}

// Puts the options in one exclusive QButtonGroup owned by owner, so checking one unchecks the rest
// of that set. Callers drop the returned pointer because the owner deletes the group.
QButtonGroup* Group(QObject* owner, std::initializer_list<QRadioButton*> options) {
  auto* group = new QButtonGroup(owner);
  for (QRadioButton* option : options) group->addButton(option);
  return group;
}

}  // namespace

CommonConfigNTSvc::CommonConfigNTSvc(ImporterProgram& program, QWidget* parent)
    : QDialog(parent), program_(program), model_(program) {
  setObjectName(QStringLiteral("CommonConfigNTSvc"));
  setWindowTitle(QStringLiteral("Automated Import Configuration"));

  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->addConfigurationButtons();
  QVBoxLayout* body = WindowBody(this, toolbar_->widget());

  QGroupBox* schedule = Frame(QStringLiteral("Automated Import Schedule"), this);
  auto* grid = new QGridLayout(schedule);
  optDaily_ = Option(QStringLiteral("optDaily"), QStringLiteral("Daily at"), schedule);
  optHourly_ = Option(QStringLiteral("optHourly"), QStringLiteral("Hourly at"), schedule);
  optMinutely_ = Option(QStringLiteral("optMinutely"), QStringLiteral("Every"), schedule);
  // The schedule options get their own group, separate from the calc and mode groups, so each
  // frame holds a single choice.
  Group(this, {optDaily_, optHourly_, optMinutely_});
  dayTimeHour_ = NumberField(QStringLiteral("dayTimeHour"), schedule, 50);
  dayTimeMinutes_ = NumberField(QStringLiteral("dayTimeMinutes"), schedule, 50);
  HourTimeMinutes_ = NumberField(QStringLiteral("HourTimeMinutes"), schedule, 50);
  MinutelyMinutes_ = NumberField(QStringLiteral("MinutelyMinutes"), schedule, 50);
  grid->addWidget(optDaily_, 0, 0);
  grid->addWidget(dayTimeHour_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("hours [0 - 23]"), schedule), 0, 2);
  grid->addWidget(dayTimeMinutes_, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("minutes [0 - 59]"), schedule), 0, 4);
  grid->addWidget(optHourly_, 1, 0);
  grid->addWidget(HourTimeMinutes_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("minutes past each hour [0 - 59]"), schedule), 1, 2, 1, 3);
  grid->addWidget(optMinutely_, 2, 0);
  grid->addWidget(MinutelyMinutes_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("minutes between imports [0 - 1440]"), schedule), 2, 2, 1, 3);
  // Column 5 is empty and takes all spare width, which keeps the fields and labels packed to the
  // left.
  grid->setColumnStretch(5, 1);
  body->addWidget(schedule);

  QGroupBox* range = Frame(QStringLiteral("Import Date Range"), this);
  auto* rangeGrid = new QGridLayout(range);
  dtStart_ = new QDateTimeEdit(range);
  dtStart_->setObjectName(QStringLiteral("dtStart"));
  dtStart_->setTimeSpec(Qt::UTC);  // a naive date and time: no daylight-saving gaps
  dtStart_->setDisplayFormat(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
  dtStart_->setCalendarPopup(true);
  txtTimeShift_ = NumberField(QStringLiteral("txtTimeShift"), range, 70);
  rangeGrid->addWidget(new QLabel(QStringLiteral("Start facilities without a last run at:"), range), 0, 0);
  rangeGrid->addWidget(dtStart_, 0, 1);
  rangeGrid->addWidget(new QLabel(QStringLiteral("Shift each facility's start date by:"), range), 1, 0);
  auto* shiftRow = new QHBoxLayout;
  shiftRow->addWidget(txtTimeShift_);
  shiftRow->addWidget(new QLabel(QStringLiteral("minutes [-14400 - 14400]"), range));
  shiftRow->addStretch();
  rangeGrid->addLayout(shiftRow, 1, 1);
  rangeGrid->setColumnStretch(2, 1);
  body->addWidget(range);

  QGroupBox* calc = Frame(QStringLiteral("After Each Facility"), this);
  auto* calcLayout = new QVBoxLayout(calc);
  optCalcAll_ = Option(QStringLiteral("optCalcAll"),
                       QStringLiteral("Submit Request to re-calculate ALL calculated variables within each facility"),
                       calc);
  optCalcNone_ = Option(QStringLiteral("optCalcNone"), QStringLiteral("Do not submit a re-calculation request"), calc);
  Group(this, {optCalcAll_, optCalcNone_});
  calcLayout->addWidget(optCalcAll_);
  calcLayout->addWidget(optCalcNone_);
  body->addWidget(calc);

  QGroupBox* mode = Frame(QStringLiteral("Operation Mode"), this);
  auto* modeLayout = new QHBoxLayout(mode);
  modeReal_ = Option(QStringLiteral("modeReal"), QStringLiteral("Real"), mode);
  modeTest_ = Option(QStringLiteral("modeTest"), QStringLiteral("Test"), mode);
  modeTest_->setToolTip(QStringLiteral("Kept for reference only: scheduled imports always write their data"));
  Group(this, {modeReal_, modeTest_});
  modeLayout->addWidget(modeReal_);
  modeLayout->addWidget(modeTest_);
  modeLayout->addStretch();
  body->addWidget(mode);
  body->addStretch();

  // followSchedule reads only the current checked states, so it does no harm when a switch fires
  // toggled on both the old and the new option.
  for (QRadioButton* option : {optDaily_, optHourly_, optMinutely_})
    connect(option, &QRadioButton::toggled, this, [this] { followSchedule(); });

  // Load runs before showModel so the controls show the loaded values rather than the model's
  // initial ones.
  model_.Load();
  showModel();
  setMinimumWidth(560);
}

CommonConfigNTSvc::~CommonConfigNTSvc() = default;

// Enables only the fields of the checked schedule. For example, with optHourly checked,
// HourTimeMinutes is enabled while dayTimeHour, dayTimeMinutes and MinutelyMinutes are greyed.
// Greyed fields keep their text, and takeFields still copies it.
void CommonConfigNTSvc::followSchedule() {
  dayTimeHour_->setEnabled(optDaily_->isChecked());
  dayTimeMinutes_->setEnabled(optDaily_->isChecked());
  HourTimeMinutes_->setEnabled(optHourly_->isChecked());
  MinutelyMinutes_->setEnabled(optMinutely_->isChecked());
}

// Any schedule value other than Daily or Hourly checks optMinutely, so exactly one schedule button
// ends up checked.
void CommonConfigNTSvc::showModel() {
  using Schedule = ScheduleSettingsModel::Schedule;
  (model_.schedule == Schedule::Daily    ? optDaily_
   : model_.schedule == Schedule::Hourly ? optHourly_
                                         : optMinutely_)
      ->setChecked(true);
  // Fields are copied as text with no parsing here, so whatever the model holds is shown as is.
  dayTimeHour_->setText(model_.dayTimeHour);
  dayTimeMinutes_->setText(model_.dayTimeMinutes);
  HourTimeMinutes_->setText(model_.HourTimeMinutes);
  MinutelyMinutes_->setText(model_.MinutelyMinutes);
  txtTimeShift_->setText(model_.txtTimeShift);
  // The model's value becomes a UTC QDateTime to match the picker's UTC time spec, so the shown
  // clock time is the stored one with no local-time shift.
  dtStart_->setDateTime(model_.dtStart.toQDateTime(Qt::UTC));
  (model_.optCalcAll ? optCalcAll_ : optCalcNone_)->setChecked(true);
  (model_.modeReal ? modeReal_ : modeTest_)->setChecked(true);
  // Called after the options are set so enabling matches the shown schedule. setChecked fires
  // toggled only on a change, so this covers the case where the loaded option was already checked.
  followSchedule();
}

void CommonConfigNTSvc::takeFields() {
  using Schedule = ScheduleSettingsModel::Schedule;
  // If neither daily nor hourly is checked, the schedule becomes EveryNMinutes, mirroring the
  // fallback in showModel.
  model_.schedule = optDaily_->isChecked()    ? Schedule::Daily
                    : optHourly_->isChecked() ? Schedule::Hourly
                                              : Schedule::EveryNMinutes;
  model_.dayTimeHour = dayTimeHour_->text();
  model_.dayTimeMinutes = dayTimeMinutes_->text();
  model_.HourTimeMinutes = HourTimeMinutes_->text();
  model_.MinutelyMinutes = MinutelyMinutes_->text();
  model_.txtTimeShift = txtTimeShift_->text();
  // Reads back the picker's UTC value, which is the inverse of the conversion in showModel.
  model_.dtStart = DateTime::fromQDateTime(dtStart_->dateTime());
  model_.optCalcAll = optCalcAll_->isChecked();
  model_.modeReal = modeReal_->isChecked();
}

// Help and close return before takeFields, so they never change the model. Any other key, even an
// unknown one, copies the fields in and shows the model again.
void CommonConfigNTSvc::onToolbar(const QString& key) {
  if (key == QLatin1String("help")) {
    program_.ShowHelpTopic(QLatin1String(ScheduleSettingsModel::kHelpTopic));
    return;
  }
  if (key == QLatin1String("close")) {
    reject();
    return;
  }
  takeFields();
  if (key == QLatin1String("check")) model_.Check();
  else if (key == QLatin1String("save")) model_.Save();
  // Reshowing after Check or Save displays any values the model rewrote and reapplies
  // followSchedule.
  showModel();
}

}  // namespace qor
