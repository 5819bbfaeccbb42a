/*
 * Builds the collector designation window, plus a free function that opens the collector
 * configuration window on the importer's configuration. The constructor wires the toolbar to
 * onToolbar and opens the model. It then fills the list from the model's entries and selects the
 * model's current entry. Only after that does it connect the list's index changes back to
 * model_.select. The collector frame's visibility is set once from the model after opening.
 * Toolbar keys go to the model's Check and Save or to the program's help, and close rejects the
 * dialog.
 */
#include "importer/ui/config_dialogs/common_config_collector.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/collector_settings/collector_settings_context.h"
#include "common/program_identity.h"
#include "common/ui/custom_collector_config.h"
#include "common/ui/dialog_toolbar.h"
#include "foundation/host/common_collector_utilities.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {

CommonConfigCollector::CommonConfigCollector(ImporterProgram& program, QWidget* parent)
    : QDialog(parent), program_(program), model_(program) {
  setObjectName(QStringLiteral("CommonConfigCollector"));
  setWindowTitle(QLatin1String(CommonConfigCollectorModel::kCaption));

  // Each toolbar key arrives at onToolbar as a string and is compared there against the literal
  // keys.
  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->addConfigurationButtons();
  QVBoxLayout* body = WindowBody(this, toolbar_->widget());

  QGroupBox* which = Frame(QStringLiteral("Which Zintra G2 Interface Am I ?"), this);
  auto* whichLayout = new QVBoxLayout(which);
  dbCollector_ = new QComboBox(which);
  dbCollector_->setObjectName(QStringLiteral("dbCollector"));
  dbCollector_->setEditable(false);
  dbCollector_->setMinimumWidth(320);
  dbCollector_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  whichLayout->addWidget(dbCollector_);
  body->addWidget(which);

  collectorFrame_ = Frame(QStringLiteral("Collector"), this);
  collectorFrame_->setObjectName(QStringLiteral("fraCollector"));
  auto* buttons = new QHBoxLayout(collectorFrame_);
  auto* configure = new QPushButton(ButtonIcon(QStringLiteral("settings"), this),
                                    QStringLiteral("Collector Configuration Settings"), collectorFrame_);
  configure->setObjectName(QStringLiteral("btnConfigureCollector"));
  auto* launch = new QPushButton(ButtonIcon(QStringLiteral("launch"), this), QStringLiteral("Launch Collector"),
                                 collectorFrame_);
  launch->setObjectName(QStringLiteral("btnLaunch"));
  buttons->addWidget(configure);
  buttons->addWidget(launch);
  buttons->addStretch();
  body->addWidget(collectorFrame_);
  body->addStretch();

  connect(configure, &QPushButton::clicked, this, [this] { ShowCollectorConfiguration(); });
  connect(launch, &QPushButton::clicked, this, [this] { model_.LaunchCollector(); });
  // Open runs before the list is filled because entries(), selected() and
  // collectorButtonsVisible() are read right after it.
  model_.Open();
  for (const CommonConfigCollectorModel::Entry& entry : model_.entries())
    dbCollector_->addItem(entry.name, entry.interfaceId);
  dbCollector_->setCurrentIndex(model_.selected());
  // Only now: filling the list moves its current entry, which is not the user's choice.
  connect(dbCollector_, &QComboBox::currentIndexChanged, this, [this](int index) { model_.select(index); });
  // Visibility is decided once here; changing the selection later does not re-evaluate it in this
  // window.
  collectorFrame_->setVisible(model_.collectorButtonsVisible());
  setMinimumWidth(440);
  adjustSize();
}

CommonConfigCollector::~CommonConfigCollector() = default;

void CommonConfigCollector::ShowCollectorConfiguration() { qor::ShowCollectorConfiguration(program_, this); }

// No fields are copied into the model before Check or Save, because the selection already reaches
// the model through the index-change connection. Unknown keys do nothing.
void CommonConfigCollector::onToolbar(const QString& key) {
  if (key == QLatin1String("check")) {
    model_.Check();
  } else if (key == QLatin1String("save")) {
    model_.Save();
  } else if (key == QLatin1String("help")) {
    program_.ShowHelpTopic(QLatin1String(CommonConfigCollectorModel::kHelpTopic));
  } else if (key == QLatin1String("close")) {
    reject();
  }
}

void ShowCollectorConfiguration(ImporterProgram& program, QWidget* parent) {
  // The utilities, context and window are all locals, so nothing built here survives after exec
  // returns.
  const CommonCollectorUtilities utilities(&program.log(), program.activity().line(), program.programFolder());
  const CollectorSettingsContext context{program.config(), program.msgBox(), utilities, program.programFolder(),
                                         QLatin1String(ImporterIdentity::kProductNumber), nullptr};
  CustomCollectorConfig window(context, QLatin1String(CustomCollectorConfigModel::kImporterCaption), HelpOf(program),
                               {}, parent);
  window.exec();
}

}  // namespace qor
