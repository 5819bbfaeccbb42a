/*
 * Builds the advanced settings dialog over a CommonConfigAdvancedModel. The constructor creates
 * seven tabs, keeping pointers to their fields, loads the model from the configuration and shows
 * it. Model and widgets stay in step through two copies: showModel writes the model into the
 * widgets and takeFields reads them back. Every toolbar action except help and close takes the
 * fields, runs the model's check or save and then shows the model again. Password prompts reach
 * the model as two callbacks that open modal windows over this dialog.
 */
#include "importer/ui/config_dialogs/common_config_advanced.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/config_password_dialogs.h"
#include "common/ui/dialog_toolbar.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/common_type_config_cache.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {
namespace {

// Option and Tick create a control named after the model field it shows, such as o_protect_encrypt
// or optThrottleEnabled. The parent widget owns the control, so no caller deletes it.
QRadioButton* Option(const QString& name, const QString& caption, QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  return option;
}

QCheckBox* Tick(const QString& name, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// "prefix [field] unit" on one line.
QHBoxLayout* Inline(const QString& prefix, QWidget* field, const QString& unit, QWidget* parent,
                    QLabel** prefixLabel = nullptr, QLabel** unitLabel = nullptr) {
  // Both labels are created even when a text is empty, so the out-pointers are always usable. An
  // empty prefix is kept out of the row.
  auto* row = new QHBoxLayout;
  auto* before = new QLabel(prefix, parent);
  auto* after = new QLabel(unit, parent);
  if (!prefix.isEmpty()) row->addWidget(before);
  row->addWidget(field);
  row->addWidget(after);
  // The stretch keeps the row's widgets packed at the left.
  row->addStretch();
  if (prefixLabel) *prefixLabel = before;
  if (unitLabel) *unitLabel = after;
  // Hidden because a parented label left out of every layout would still be drawn at its parent's
  // corner.
  if (prefix.isEmpty()) before->hide();
  return row;
}

// Makes a framed Enabled/Disabled radio pair. Both buttons are handed back through the pointer
// arguments, and the frame is their parent.
QGroupBox* EnabledPair(const QString& caption, const QString& enabledName, const QString& disabledName,
                       QRadioButton** enabled, QRadioButton** disabled, QWidget* parent) {
  QGroupBox* frame = Frame(caption, parent);
  auto* row = new QHBoxLayout(frame);
  *enabled = Option(enabledName, QStringLiteral("Enabled"), frame);
  *disabled = Option(disabledName, QStringLiteral("Disabled"), frame);
  // The button group makes checking one of the pair clear the other, which showModel relies on
  // when it checks only one side.
  auto* group = new QButtonGroup(frame);
  group->addButton(*enabled);
  group->addButton(*disabled);
  row->addWidget(*enabled);
  row->addWidget(*disabled);
  row->addStretch();
  return frame;
}

}  // namespace

CommonConfigAdvanced::CommonConfigAdvanced(ImporterProgram& program, QWidget* parent)
    : QDialog(parent),
      program_(program),
      model_(program, CommonConfigAdvancedModel::PasswordDialogs{
                          [this](const QString& stored) -> std::optional<QString> {
                            // Change-password callback: a cancelled window gives nullopt,
                            // otherwise the password typed into it.
                            CommonChangeConfigPassword window(stored, program_.msgBox(), HelpOf(program_), this);
                            window.exec();
                            if (window.CancelPressed()) return std::nullopt;
                            return window.NewPassword();
                          },
                          [this](const QString& stored) {
                            // Ask-password callback: true unless the window was cancelled.
                            CommonAskForConfigPassword window(stored, program_.msgBox(), HelpOf(program_), this);
                            window.exec();
                            return !window.CancelPressed();
                          }}) {
  setObjectName(QStringLiteral("CommonConfigAdvanced"));
  setWindowTitle(QLatin1String(CommonConfigAdvancedModel::kCaption));

  // Every toolbar button press arrives at onToolbar with its key.
  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->addConfigurationButtons();
  QVBoxLayout* body = WindowBody(this, toolbar_->widget());

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->addTab(makeMonitoringTab(), QStringLiteral("Monitoring"));
  tabs_->addTab(makeProtectionTab(), QStringLiteral("Protection"));
  tabs_->addTab(makeRecoveryTab(), QStringLiteral("Recovery"));
  tabs_->addTab(makeCachingTab(), QStringLiteral("Source Caching"));
  // These two tabs only show a note and a disabled button, and nothing in the dialog enables them.
  tabs_->addTab(makeDisabledTab(QStringLiteral("btnUnitConversion"), QStringLiteral("Configure Unit Conversion"),
                                QStringLiteral("Unit conversion is not available for this interface.")),
                QStringLiteral("Unit Conversion"));
  tabs_->addTab(makeDisabledTab(QStringLiteral("btnAdditionalInfo"), QStringLiteral("Configure Additional Info"),
                                QStringLiteral("No additional information is kept for this interface.")),
                QStringLiteral("Additional Info"));
  tabs_->addTab(makePerformanceTab(), QStringLiteral("Performance"));
  // Stretch factor 1 gives the tabs all the spare height below the toolbar.
  body->addWidget(tabs_, 1);

  // The tabs must exist before showModel, which writes into every field pointer they set. The
  // model is refreshed first so the fields show the stored configuration.
  model_.RefreshFromConfiguration();
  showModel();
  setMinimumSize(760, 440);
}

CommonConfigAdvanced::~CommonConfigAdvanced() = default;

QWidget* CommonConfigAdvanced::makeMonitoringTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);

  QGroupBox* logging = Frame(QStringLiteral("Logging"), page);
  auto* logForm = new QFormLayout(logging);
  o_log_level_ = new QComboBox(logging);
  o_log_level_->setObjectName(QStringLiteral("o_log_level"));
  // The verbosity choices come from the model; showModel appends a stored level that is missing
  // from them.
  o_log_level_->addItems(CommonConfigAdvancedModel::Verbosities());
  o_log_keepdays_ = NumberField(QStringLiteral("o_log_keepdays"), logging);
  auto* levelRow = new QHBoxLayout;
  levelRow->addWidget(o_log_level_);
  levelRow->addWidget(new QLabel(QStringLiteral("(0: least detail, 9: most)"), logging));
  levelRow->addStretch();
  logForm->addRow(QStringLiteral("Verbosity of Log"), levelRow);
  // An empty prefix leaves the keep-days field with only its unit text on the row.
  logForm->addRow(QStringLiteral("Keep Logfiles For"),
                  Inline(QString(), o_log_keepdays_, QStringLiteral("days [7 - 1000]"), logging));
  layout->addWidget(logging);

  QGroupBox* service = Frame(QStringLiteral("Automated Import Service"), page);
  auto* serviceForm = new QFormLayout(service);
  o_ntservice_name_ = TextField(QStringLiteral("o_ntservice_name"), service);
  o_display_status_ = NumberField(QStringLiteral("o_display_status"), service);
  o_display_log_ = NumberField(QStringLiteral("o_display_log"), service);
  o_display_bytes_ = NumberField(QStringLiteral("o_display_bytes"), service, 80);
  serviceForm->addRow(QStringLiteral("NT Service Name to Monitor"), o_ntservice_name_);
  serviceForm->addRow(QStringLiteral("Auto-Refresh Service Status"),
                      Inline(QStringLiteral("every"), o_display_status_, QStringLiteral("seconds"), service));
  serviceForm->addRow(QStringLiteral("Auto-Refresh Log View"),
                      Inline(QStringLiteral("every"), o_display_log_, QStringLiteral("seconds"), service));
  serviceForm->addRow(QStringLiteral("Log Size to Read during Refresh"),
                      Inline(QStringLiteral("latest"), o_display_bytes_, QStringLiteral("bytes"), service));
  layout->addWidget(service);
  layout->addStretch();
  return page;
}

QWidget* CommonConfigAdvanced::makeProtectionTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  QGroupBox* frame = Frame(QStringLiteral("Configuration and Import Protection"), page);
  auto* boxes = new QVBoxLayout(frame);
  // Ticking a box changes only the widget; the model sees it when a toolbar action takes the
  // fields.
  o_protect_encrypt_ = Tick(QStringLiteral("o_protect_encrypt"), QStringLiteral("Encrypt Configuration File"), frame);
  o_require_interactive_ =
      Tick(QStringLiteral("o_require_interactive"),
           QStringLiteral("Require Zintra Super User Login Credentials to Import Data in Interactive Mode"), frame);
  o_protect_change_ =
      Tick(QStringLiteral("o_protect_change"), QStringLiteral("Require Password to Change Configuration"), frame);
  o_protect_change_->setToolTip(
      QStringLiteral("Switching this on or off asks for the configuration password when the settings are applied"));
  boxes->addWidget(o_protect_encrypt_);
  boxes->addWidget(o_require_interactive_);
  boxes->addWidget(o_protect_change_);
  layout->addWidget(frame);
  layout->addStretch();
  return page;
}

QWidget* CommonConfigAdvanced::makeRecoveryTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // Both connection frames share this builder, which hands their two fields back through the
  // pointer arguments. The page is captured so each frame belongs to it.
  const auto connectionFrame = [page](const QString& caption, QLineEdit** total, const QString& totalName,
                                      QLineEdit** seconds, const QString& secondsName) {
    QGroupBox* frame = Frame(caption, page);
    auto* rows = new QVBoxLayout(frame);
    *total = NumberField(totalName, frame);
    *seconds = NumberField(secondsName, frame);
    // The caption is the row's prefix, so the row reads as one sentence with the count in the
    // middle.
    rows->addLayout(
        Inline(QStringLiteral("Automatically Attempt to Re-Connect"), *total, QStringLiteral("times [0 - 999]"), frame));
    rows->addLayout(Inline(QStringLiteral("waiting"), *seconds,
                           QStringLiteral("seconds between connection attempts [1 - 59]"), frame));
    return frame;
  };
  layout->addWidget(connectionFrame(QStringLiteral("When Source Connection breaks"), &o_source_reconnect_total_,
                                    QStringLiteral("o_source_reconnect_total"), &o_source_reconnect_second_,
                                    QStringLiteral("o_source_reconnect_second")));
  layout->addWidget(connectionFrame(QStringLiteral("When Zintra Connection breaks"), &o_zintra_reconnect_total_,
                                    QStringLiteral("o_zintra_reconnect_total"), &o_zintra_reconnect_second_,
                                    QStringLiteral("o_zintra_reconnect_second")));
  layout->addStretch();
  return page;
}

QWidget* CommonConfigAdvanced::makeCachingTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* note = new QLabel(QStringLiteral("The source cache reads a variable's whole date range from the data files "
                                         "once, when the range is short enough."),
                          page);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* button = new QPushButton(ButtonIcon(QStringLiteral("settings"), this), QStringLiteral("Configure Caching"), page);
  button->setObjectName(QStringLiteral("LaunchCacheConfig"));
  auto* row = new QHBoxLayout;
  row->addWidget(button);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  // Each click opens the cache settings as a modal window that lives only until it closes.
  connect(button, &QPushButton::clicked, this, [this] {
    CommonTypeConfigCache window(program_, this);
    window.exec();
  });
  return page;
}

// Builds a page for a feature this interface lacks: the named button exists but is disabled and
// connected to nothing.
QWidget* CommonConfigAdvanced::makeDisabledTab(const QString& buttonName, const QString& caption, const QString& note) {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel(note, page);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* button = new QPushButton(caption, page);
  button->setObjectName(buttonName);
  button->setEnabled(false);
  auto* row = new QHBoxLayout;
  row->addWidget(button);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

QWidget* CommonConfigAdvanced::makePerformanceTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(EnabledPair(QStringLiteral("Performance Throttle"), QStringLiteral("optThrottleEnabled"),
                                QStringLiteral("optThrottleDisabled"), &optThrottleEnabled_, &optThrottleDisabled_,
                                page));
  QGroupBox* wait = Frame(QStringLiteral("Insert Artifical Wait between Source Polling"), page);
  auto* waitLayout = new QVBoxLayout(wait);
  txtPollWait_ = NumberField(QStringLiteral("txtPollWait"), wait);
  txtPollWait_->setToolTip(QStringLiteral("A whole number of milliseconds, 1 to 9999"));
  // The label pointers are kept so followThrottle can grey the row's texts along with its field.
  waitLayout->addLayout(
      Inline(QStringLiteral("Every"), txtPollWait_, QStringLiteral("Milliseconds"), wait, &pollEvery_, &pollUnit_));
  // The two message frames sit inside the wait frame and are kept whole, so disabling a frame
  // disables both of its radio buttons.
  msgBeforeFrame_ = EnabledPair(QStringLiteral("Process Messages Before Wait"), QStringLiteral("optMsgBeforeEnabled"),
                                QStringLiteral("optMsgBeforeDisabled"), &optMsgBeforeEnabled_, &optMsgBeforeDisabled_,
                                wait);
  msgAfterFrame_ = EnabledPair(QStringLiteral("Process Messages After Wait"), QStringLiteral("optMsgAfterEnabled"),
                               QStringLiteral("optMsgAfterDisabled"), &optMsgAfterEnabled_, &optMsgAfterDisabled_,
                               wait);
  auto* frames = new QHBoxLayout;
  frames->addWidget(msgBeforeFrame_);
  frames->addWidget(msgAfterFrame_);
  waitLayout->addLayout(frames);
  layout->addWidget(wait);
  layout->addStretch();
  // One connection is enough: the pair is exclusive, so any change of either button also toggles
  // the enabled one.
  connect(optThrottleEnabled_, &QRadioButton::toggled, this, [this] { followThrottle(); });
  return page;
}

// Greys out the wait field, its two labels and both message frames while the throttle is disabled.
// Labels are separate widgets and must be listed with the field.
void CommonConfigAdvanced::followThrottle() {
  const bool on = optThrottleEnabled_->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{txtPollWait_, pollEvery_, pollUnit_, msgBeforeFrame_,
                                                         msgAfterFrame_})
    widget->setEnabled(on);
}

void CommonConfigAdvanced::showModel() {
  // A stored level that is not listed gets appended, because setCurrentText on a non-editable
  // combo box ignores text it has no item for.
  if (o_log_level_->findText(model_.o_log_level) < 0) o_log_level_->addItem(model_.o_log_level);
  o_log_level_->setCurrentText(model_.o_log_level);
  o_log_keepdays_->setText(model_.o_log_keepdays);
  o_ntservice_name_->setText(model_.o_ntservice_name);
  o_display_status_->setText(model_.o_display_status);
  o_display_log_->setText(model_.o_display_log);
  o_display_bytes_->setText(model_.o_display_bytes);
  o_protect_encrypt_->setChecked(model_.o_protect_encrypt);
  o_require_interactive_->setChecked(model_.o_require_interactive);
  o_protect_change_->setChecked(model_.o_protect_change);
  o_source_reconnect_total_->setText(model_.o_source_reconnect_total);
  o_source_reconnect_second_->setText(model_.o_source_reconnect_second);
  o_zintra_reconnect_total_->setText(model_.o_zintra_reconnect_total);
  o_zintra_reconnect_second_->setText(model_.o_zintra_reconnect_second);
  (model_.optThrottleEnabled ? optThrottleEnabled_ : optThrottleDisabled_)->setChecked(true);
  txtPollWait_->setText(model_.txtPollWait);
  (model_.optMsgBeforeEnabled ? optMsgBeforeEnabled_ : optMsgBeforeDisabled_)->setChecked(true);
  (model_.optMsgAfterEnabled ? optMsgAfterEnabled_ : optMsgAfterDisabled_)->setChecked(true);
  // Called directly because checking an already checked button, or leaving the enabled one
  // unchecked, emits no toggled signal. Without this call the enabled states would keep whatever
  // the widgets held before.
  followThrottle();
}

// The reverse of showModel: each field goes back into the model as its shown text or check state,
// with no validation here.
void CommonConfigAdvanced::takeFields() {
  model_.o_log_level = o_log_level_->currentText();
  model_.o_log_keepdays = o_log_keepdays_->text();
  model_.o_ntservice_name = o_ntservice_name_->text();
  model_.o_display_status = o_display_status_->text();
  model_.o_display_log = o_display_log_->text();
  model_.o_display_bytes = o_display_bytes_->text();
  model_.o_protect_encrypt = o_protect_encrypt_->isChecked();
  model_.o_require_interactive = o_require_interactive_->isChecked();
  model_.o_protect_change = o_protect_change_->isChecked();
  model_.o_source_reconnect_total = o_source_reconnect_total_->text();
  model_.o_source_reconnect_second = o_source_reconnect_second_->text();
  model_.o_zintra_reconnect_total = o_zintra_reconnect_total_->text();
  model_.o_zintra_reconnect_second = o_zintra_reconnect_second_->text();
  // Each pair is stored through its enabled button alone; showModel always leaves one button of
  // each pair checked.
  model_.optThrottleEnabled = optThrottleEnabled_->isChecked();
  model_.txtPollWait = txtPollWait_->text();
  model_.optMsgBeforeEnabled = optMsgBeforeEnabled_->isChecked();
  model_.optMsgAfterEnabled = optMsgAfterEnabled_->isChecked();
}

void CommonConfigAdvanced::onToolbar(const QString& key) {
  // Help and close never read the fields. Close rejects the dialog without copying the edits into
  // the model.
  if (key == QLatin1String("help")) {
    program_.ShowHelpTopic(QLatin1String(CommonConfigAdvancedModel::kHelpTopic));
    return;
  }
  if (key == QLatin1String("close")) {
    reject();
    return;
  }
  // Any other key, including one that is neither check nor save, first copies the fields into the
  // model. It ends by showing the model again, so values that Check or Save changed appear in the
  // fields.
  takeFields();
  if (key == QLatin1String("check")) model_.Check();
  else if (key == QLatin1String("save")) model_.Save();
  showModel();
}

}  // namespace qor
