/*
 * Builds the proxy settings dialog over its model. It has a toolbar, a group choosing standalone
 * or interface configuration with a Configure Collector button, and a group choosing tray
 * application or NT service, each with a name field. The model is loaded and shown only at the end
 * of the constructor, after every widget and connection exists. Option changes go through
 * FollowOptions, which writes just the two choices into the model and asks it which controls to
 * enable. Every toolbar command first copies all fields into the model through TakeFields.
 */
#include "collector/ui/dialogs/common_collector_settings_proxy.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "collector/ui/parts/collector_icons.h"
#include "common/ui/dialog_toolbar.h"

namespace qor {
namespace {

QRadioButton* Option(const QString& name, const QString& caption, QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  return option;
}

QLineEdit* NameField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setMinimumWidth(260);
  return field;
}

}  // namespace

CommonCollectorSettingsProxy::CommonCollectorSettingsProxy(CommonCollectorSettingsProxyModel& model,
                                                           const QString& caption, HelpOpener help,
                                                           std::function<void()> configureCollector, QWidget* parent)
    : QDialog(parent), model_(model), help_(std::move(help)), configureCollector_(std::move(configureCollector)) {
  setObjectName(QStringLiteral("CommonCollectorSettingsProxy"));
  setWindowTitle(caption);
  // The toolbar passes each button press to onToolbar as a key string.
  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->addConfigurationButtons(true);

  auto* location = new QGroupBox(QStringLiteral("Configuration File Location"), this);
  optLocal_ = Option(QStringLiteral("optLocal"), QStringLiteral("Use Standalone configuration"), location);
  optInterface_ = Option(QStringLiteral("optInterface"), QStringLiteral("Read Configuration From Interface"), location);
  configure_ = new QPushButton(CollectorButtonIcon(QStringLiteral("settings"), this),
                               QStringLiteral("Configure Collector"), location);
  configure_->setObjectName(QStringLiteral("btnConfigure"));
  configure_->setToolTip(QStringLiteral("Edits the collector's own configuration file"));
  // The button group keeps at most one of the two location options checked at a time.
  auto* locationGroup = new QButtonGroup(this);
  locationGroup->addButton(optLocal_);
  locationGroup->addButton(optInterface_);
  auto* locationLayout = new QGridLayout(location);
  locationLayout->addWidget(optLocal_, 0, 0);
  locationLayout->addWidget(configure_, 0, 1, Qt::AlignRight);
  locationLayout->addWidget(optInterface_, 1, 0);
  locationLayout->setColumnStretch(0, 1);

  auto* startup = new QGroupBox(QStringLiteral("Startup Options"), this);
  optTrayApp_ = Option(QStringLiteral("optTrayApp"), QStringLiteral("Start as Windows Tray Application"), startup);
  optNTService_ = Option(QStringLiteral("optNTService"), QStringLiteral("Start as NT Service"), startup);
  trayAppName_ = NameField(QStringLiteral("o_trayapp_name"), startup);
  serviceName_ = NameField(QStringLiteral("o_ntservice_name"), startup);
  auto* startupGroup = new QButtonGroup(this);
  startupGroup->addButton(optTrayApp_);
  startupGroup->addButton(optNTService_);
  auto* startupLayout = new QGridLayout(startup);
  startupLayout->setVerticalSpacing(6);
  startupLayout->addWidget(optTrayApp_, 0, 0, 1, 2);
  startupLayout->addWidget(new QLabel(QStringLiteral("Windows Tray Application Name"), startup), 1, 0);
  startupLayout->addWidget(trayAppName_, 1, 1);
  startupLayout->addWidget(optNTService_, 2, 0, 1, 2);
  startupLayout->addWidget(new QLabel(QStringLiteral("NT Service Name"), startup), 3, 0);
  startupLayout->addWidget(serviceName_, 3, 1);
  startupLayout->setColumnMinimumWidth(0, 200);
  startupLayout->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(8);
  layout->addWidget(toolbar_->widget());
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 4, 12, 0);
  body->setSpacing(10);
  body->addWidget(location);
  body->addWidget(startup);
  body->addStretch(1);
  layout->addLayout(body, 1);
  setMinimumWidth(540);

  // A click toggles two options, one off and one on, so FollowOptions runs twice and reads the
  // checked states each time.
  for (QRadioButton* option : {optLocal_, optInterface_, optTrayApp_, optNTService_})
    connect(option, &QRadioButton::toggled, this, &CommonCollectorSettingsProxy::FollowOptions);
  connect(configure_, &QPushButton::clicked, this, [this] {
    if (configureCollector_) configureCollector_();
  });

  // Comes after the connections, so the setChecked calls in ShowModel also reach FollowOptions
  // through toggled.
  model_.Load();
  ShowModel();
}

CommonCollectorSettingsProxy::~CommonCollectorSettingsProxy() = default;

void CommonCollectorSettingsProxy::ShowModel() {
  (model_.optInterface ? optInterface_ : optLocal_)->setChecked(true);
  (model_.optNTService ? optNTService_ : optTrayApp_)->setChecked(true);
  trayAppName_->setText(model_.o_trayapp_name);
  serviceName_->setText(model_.o_ntservice_name);
  // Called directly too, because setChecked on an option that is already checked emits no toggled
  // signal, and the enabled states would then not be refreshed.
  FollowOptions();
}

// Copies every field into the model so that Check and Save act on what is on screen.
void CommonCollectorSettingsProxy::TakeFields() {
  model_.optInterface = optInterface_->isChecked();
  model_.optNTService = optNTService_->isChecked();
  model_.o_trayapp_name = trayAppName_->text();
  model_.o_ntservice_name = serviceName_->text();
}

void CommonCollectorSettingsProxy::FollowOptions() {
  // Only the options: the name fields may not be filled yet while the dialog shows the model.
  model_.optInterface = optInterface_->isChecked();
  model_.optNTService = optNTService_->isChecked();
  // The model decides enabling from the two choices just written, not the view.
  configure_->setEnabled(model_.configureCollectorEnabled());
  trayAppName_->setEnabled(model_.trayAppNameEnabled());
  serviceName_->setEnabled(model_.serviceNameEnabled());
}

void CommonCollectorSettingsProxy::onToolbar(const QString& key) {
  // Runs before every key, close included, so the model always holds the typed values when a
  // command starts.
  TakeFields();
  if (key == QLatin1String("check")) {
    model_.Check();
  } else if (key == QLatin1String("save")) {
    model_.Save();
  } else if (key == QLatin1String("help")) {
    if (help_) help_(QLatin1String(CommonCollectorSettingsProxyModel::kHelpTopic));
  } else if (key == QLatin1String("close")) {
    // Close takes the same reject path as Escape or the window's close box.
    reject();
  }
}

}  // namespace qor
