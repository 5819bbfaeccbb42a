/*
 * Builds the collector's general settings form and copies values between its controls and a
 * CommonCollectorSettingsCtlModel held only by reference, so the model must outlive the widget.
 * The constructor lays out three group boxes for data file folders, file options and the import
 * schedule, and wires the browse and schedule buttons. showModel writes every model field into its
 * control, and takeFields reads every control back. Load and Apply call the model's own Load and
 * Apply around these copies. browse takes the fields before handing one folder to a file browser
 * window.
 */
#include "common/ui/common_collector_settings_ctl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/collector_settings/common_collector_file_browser_model.h"
#include "common/collector_settings/common_collector_settings_ctl_model.h"
#include "common/ui/common_collector_file_browser.h"
#include "common/ui/common_collector_folder_not_found_dialog.h"
#include "common/ui/dialog_toolbar.h"

namespace qor {
namespace {

// Creates a named line edit. A positive width fixes it to that many pixels and right-aligns its
// text, as the day-count (60) and schedule fields (50) use; the default 0 leaves the width to the
// layout.
QLineEdit* Field(const QString& name, QWidget* parent, int width = 0) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  if (width > 0) {
    field->setFixedWidth(width);
    field->setAlignment(Qt::AlignRight);
  }
  return field;
}

QCheckBox* Tick(const QString& name, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QRadioButton* Option(const QString& name, const QString& caption, QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  return option;
}

// Captions for the troubleshooting log levels, indexed by level number. The constructor's loop
// reads one entry for each level below kLogLevels, so the table needs at least that many entries.
// Levels 3 through 8 share one caption and differ only by their number prefix.
const char* const kLevelNames[] = {"Start-up, outcomes and failures", "Decisions", "Configuration and diagnostics",
                                   "Tracing",  "Tracing",  "Tracing",  "Tracing",  "Tracing",  "Tracing",
                                   "Most detailed tracing"};

}  // namespace

CommonCollectorSettingsCtl::CommonCollectorSettingsCtl(CommonCollectorSettingsCtlModel& model,
                                                       QormsgBoxHandler& msgBox, QWidget* parent)
    : QWidget(parent), model_(model), msgBox_(msgBox) {
  setObjectName(QStringLiteral("ctl1"));
  // The model gets a callback that shows the folder-not-found window modally over this control and
  // returns when it closes. The lambda captures this, so the model must not call it after the
  // control is destroyed.
  model_.setFolderCreationDialog([this](CommonCollectorFolderNotFound& dialog) {
    CommonCollectorFolderNotFoundDialog window(dialog, this);
    window.exec();
  });

  // Where the data files go.
  auto* folders = new QGroupBox(QStringLiteral("Data File Locations"), this);
  // Labels in rows 0 and 2 span both columns, and rows 1 and 3 put a folder field beside its
  // browse button. Only column 0 stretches, so the buttons keep their size.
  auto* folderGrid = new QGridLayout(folders);
  txtOutput_ = Field(QStringLiteral("txtOutput"), folders);
  txtHistoricalOutput_ = Field(QStringLiteral("txtHistoricalOutput"), folders);
  auto* browseLive = new QPushButton(ButtonIcon(QStringLiteral("folder"), this), QStringLiteral("Browse..."), folders);
  browseLive->setObjectName(QStringLiteral("btnBrowseOutput"));
  auto* browseHistorical =
      new QPushButton(ButtonIcon(QStringLiteral("folder"), this), QStringLiteral("Browse..."), folders);
  browseHistorical->setObjectName(QStringLiteral("btnBrowseHistorical"));
  folderGrid->addWidget(new QLabel(QStringLiteral("Location to Store Live QORDATAXML Files:"), folders), 0, 0, 1, 2);
  folderGrid->addWidget(txtOutput_, 1, 0);
  folderGrid->addWidget(browseLive, 1, 1);
  folderGrid->addWidget(new QLabel(QStringLiteral("Location to Store Historical QORDATAXML Files:"), folders), 2, 0, 1,
                        2);
  folderGrid->addWidget(txtHistoricalOutput_, 3, 0);
  folderGrid->addWidget(browseHistorical, 3, 1);
  folderGrid->setColumnStretch(0, 1);

  // What the files hold and how long they are kept.
  auto* options = new QGroupBox(QStringLiteral("Data File Options"), this);
  // The check boxes fill a two-by-two block, and the keep-days and log-level rows below span both
  // columns.
  auto* optionGrid = new QGridLayout(options);
  chkUTC_ = Tick(QStringLiteral("chkUTC"), QStringLiteral("Data Source Uses UTC Times"), options);
  chkDataViewer_ = Tick(QStringLiteral("chkDataViewer"), QStringLiteral("Enable the Data Viewer"), options);
  chkCompress_ = Tick(QStringLiteral("chkCompress"), QStringLiteral("Compress XML Files"), options);
  chkEncrypt_ = Tick(QStringLiteral("chkEncrypt"), QStringLiteral("Encrypt XML Files"), options);
  optionGrid->addWidget(chkUTC_, 0, 0);
  optionGrid->addWidget(chkDataViewer_, 1, 0);
  optionGrid->addWidget(chkCompress_, 0, 1);
  optionGrid->addWidget(chkEncrypt_, 1, 1);
  auto* keepRow = new QHBoxLayout;
  txtKeepXMLFiles4Days_ = Field(QStringLiteral("txtKeepXMLFiles4Days"), options, 60);
  keepRow->addWidget(new QLabel(QStringLiteral("Keep XML Data Files for:"), options));
  keepRow->addWidget(txtKeepXMLFiles4Days_);
  keepRow->addWidget(new QLabel(QStringLiteral("days"), options));
  keepRow->addStretch();
  optionGrid->addLayout(keepRow, 2, 0, 1, 2);
  auto* levelRow = new QHBoxLayout;
  cboLogLevel_ = new QComboBox(options);
  cboLogLevel_->setObjectName(QStringLiteral("cboLogLevel"));
  // The combo index equals the level number, so cboLogLevel passes straight through
  // setCurrentIndex and currentIndex. Level 3, for example, appears as "3 - Tracing".
  for (int level = 0; level < CommonCollectorSettingsCtlModel::kLogLevels; ++level)
    cboLogLevel_->addItem(QStringLiteral("%1 - %2").arg(level).arg(QLatin1String(kLevelNames[level])));
  levelRow->addWidget(new QLabel(QStringLiteral("Collector Troubleshooting Log Detail:"), options));
  levelRow->addWidget(cboLogLevel_);
  levelRow->addStretch();
  optionGrid->addLayout(levelRow, 3, 0, 1, 2);

  // When the collector runs.
  auto* schedule = new QGroupBox(QStringLiteral("Collector Import Scheduled to Run"), this);
  auto* scheduleGrid = new QGridLayout(schedule);
  optDaily_ = Option(QStringLiteral("optDaily"), QStringLiteral("Daily at"), schedule);
  optHourly_ = Option(QStringLiteral("optHourly"), QStringLiteral("Hourly at"), schedule);
  optMinutely_ = Option(QStringLiteral("optMinutely"), QStringLiteral("Minutely"), schedule);
  // A QButtonGroup is exclusive by default, so checking one schedule button unchecks the other
  // two.
  auto* group = new QButtonGroup(this);
  group->addButton(optDaily_);
  group->addButton(optHourly_);
  group->addButton(optMinutely_);
  dayTimeHour_ = Field(QStringLiteral("dayTimeHour"), schedule, 50);
  dayTimeMinutes_ = Field(QStringLiteral("dayTimeMinutes"), schedule, 50);
  HourTimeMinutes_ = Field(QStringLiteral("HourTimeMinutes"), schedule, 50);
  MinutelyMinutes_ = Field(QStringLiteral("MinutelyMinutes"), schedule, 50);
  // Column 0 holds the radio buttons, columns 1 and 3 the number fields, and columns 2 and 4 their
  // range labels. The minutely row spans columns 1 to 4, and the empty column 5 takes all the
  // stretch so the controls stay packed left.
  scheduleGrid->addWidget(optDaily_, 0, 0);
  scheduleGrid->addWidget(dayTimeHour_, 0, 1);
  scheduleGrid->addWidget(new QLabel(QStringLiteral("hours [0 - 23]"), schedule), 0, 2);
  scheduleGrid->addWidget(dayTimeMinutes_, 0, 3);
  scheduleGrid->addWidget(new QLabel(QStringLiteral("minutes [0 - 59]"), schedule), 0, 4);
  scheduleGrid->addWidget(optHourly_, 1, 0);
  scheduleGrid->addWidget(HourTimeMinutes_, 1, 1);
  scheduleGrid->addWidget(new QLabel(QStringLiteral("minutes [0 - 59]"), schedule), 1, 2);
  scheduleGrid->addWidget(optMinutely_, 2, 0);
  auto* everyRow = new QHBoxLayout;
  everyRow->addWidget(new QLabel(QStringLiteral("Every"), schedule));
  everyRow->addWidget(MinutelyMinutes_);
  everyRow->addWidget(new QLabel(QStringLiteral("minutes"), schedule));
  everyRow->addStretch();
  scheduleGrid->addLayout(everyRow, 2, 1, 1, 4);
  scheduleGrid->setColumnStretch(5, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folders);
  layout->addWidget(options);
  layout->addWidget(schedule);
  layout->addStretch();

  connect(browseLive, &QPushButton::clicked, this, [this] { browse(true); });
  connect(browseHistorical, &QPushButton::clicked, this, [this] { browse(false); });
  // buttonToggled fires for the button turning off and again for the one turning on, so
  // followSchedule can run twice per change. It only sets enabled states, so a repeat gives the
  // same result.
  connect(group, &QButtonGroup::buttonToggled, this, [this] { followSchedule(); });

  setTabOrder(txtOutput_, browseLive);
  setTabOrder(browseLive, txtHistoricalOutput_);
  setTabOrder(txtHistoricalOutput_, browseHistorical);
}

// The controls are refreshed from the model even when loading fails, and the model's result is
// returned unchanged.
bool CommonCollectorSettingsCtl::Load() {
  const bool loaded = model_.Load();
  showModel();
  return loaded;
}

// The schedule value picks which radio button to check. Any value other than Daily or Hourly
// checks Minutely, and the exclusive group then clears the other buttons.
void CommonCollectorSettingsCtl::showModel() {
  txtOutput_->setText(model_.txtOutput);
  txtHistoricalOutput_->setText(model_.txtHistoricalOutput);
  chkUTC_->setChecked(model_.chkUTC);
  chkDataViewer_->setChecked(model_.chkDataViewer);
  chkCompress_->setChecked(model_.chkCompress);
  chkEncrypt_->setChecked(model_.chkEncrypt);
  cboLogLevel_->setCurrentIndex(model_.cboLogLevel);
  txtKeepXMLFiles4Days_->setText(model_.txtKeepXMLFiles4Days);
  dayTimeHour_->setText(model_.dayTimeHour);
  dayTimeMinutes_->setText(model_.dayTimeMinutes);
  HourTimeMinutes_->setText(model_.HourTimeMinutes);
  MinutelyMinutes_->setText(model_.MinutelyMinutes);
  using Schedule = CommonCollectorSettingsCtlModel::Schedule;
  (model_.schedule == Schedule::Daily    ? optDaily_
   : model_.schedule == Schedule::Hourly ? optHourly_
                                         : optMinutely_)
      ->setChecked(true);
  optDaily_->setEnabled(model_.dailyEnabled());
  optHourly_->setEnabled(model_.hourlyEnabled());
  optMinutely_->setEnabled(model_.minutelyEnabled());
  // This is called directly because setChecked on an already checked button emits no toggle, so
  // the signal-driven update would not run.
  followSchedule();
}

// Enables the time fields from the model's per-schedule flags; it does not read which radio button
// is checked.
void CommonCollectorSettingsCtl::followSchedule() {
  dayTimeHour_->setEnabled(model_.dailyEnabled());
  dayTimeMinutes_->setEnabled(model_.dailyEnabled());
  HourTimeMinutes_->setEnabled(model_.hourlyEnabled());
  MinutelyMinutes_->setEnabled(model_.minutelyEnabled());
}

// Reverse of showModel. When neither the daily nor the hourly button is checked, including when no
// button is checked, the schedule becomes Minutely.
void CommonCollectorSettingsCtl::takeFields() {
  model_.txtOutput = txtOutput_->text();
  model_.txtHistoricalOutput = txtHistoricalOutput_->text();
  model_.chkUTC = chkUTC_->isChecked();
  model_.chkDataViewer = chkDataViewer_->isChecked();
  model_.chkCompress = chkCompress_->isChecked();
  model_.chkEncrypt = chkEncrypt_->isChecked();
  model_.cboLogLevel = cboLogLevel_->currentIndex();
  model_.txtKeepXMLFiles4Days = txtKeepXMLFiles4Days_->text();
  model_.dayTimeHour = dayTimeHour_->text();
  model_.dayTimeMinutes = dayTimeMinutes_->text();
  model_.HourTimeMinutes = HourTimeMinutes_->text();
  model_.MinutelyMinutes = MinutelyMinutes_->text();
  using Schedule = CommonCollectorSettingsCtlModel::Schedule;
  model_.schedule = optDaily_->isChecked() ? Schedule::Daily : optHourly_->isChecked() ? Schedule::Hourly : Schedule::Minutely;
}

// The controls go into the model and the model applies them. The controls are then refreshed, so
// they show whatever the model holds afterwards.
bool CommonCollectorSettingsCtl::Apply() {
  takeFields();
  const bool applied = model_.Apply();
  showModel();
  return applied;
}

void CommonCollectorSettingsCtl::browse(bool live) {
  // The fields are copied first so PrepareBrowser sees the folder text as currently typed, not the
  // last loaded value.
  takeFields();
  using Folder = CommonCollectorSettingsCtlModel::OutputFolder;
  const Folder which = live ? Folder::Live : Folder::Historical;
  // The browser model and window live on the stack for this call, and exec blocks until the window
  // closes.
  CommonCollectorFileBrowserModel browser(msgBox_);
  model_.PrepareBrowser(which, browser);
  CommonCollectorFileBrowser window(browser, this);
  window.exec();
  // TakeBrowserResult runs whatever exec returned, so handling a cancelled browse rests with the
  // model. Only this folder's field is refreshed afterwards.
  model_.TakeBrowserResult(which, browser);
  (live ? txtOutput_ : txtHistoricalOutput_)->setText(live ? model_.txtOutput : model_.txtHistoricalOutput);
}

}  // namespace qor
