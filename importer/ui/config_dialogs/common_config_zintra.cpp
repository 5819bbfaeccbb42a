/*
 * Builds the Zintra connection window: a toolbar with a test-connection key ahead of the standard
 * configuration keys, and a form of six fields that mirror CommonConfigZintraModel. Choosing a
 * database type pushes the current fields into the model, lets the model react to the new type,
 * then redraws every field from it. Toolbar actions take the fields first. The connection test
 * uses them without redrawing, while check and save redraw afterwards.
 */
#include "importer/ui/config_dialogs/common_config_zintra.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {

CommonConfigZintra::CommonConfigZintra(ImporterProgram& program, QWidget* parent)
    : QDialog(parent), program_(program), model_(program) {
  setObjectName(QStringLiteral("CommonConfigZintra"));
  setWindowTitle(QLatin1String(CommonConfigZintraModel::kCaption));

  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->add(QStringLiteral("connect"), QStringLiteral("Test Connection"),
                QStringLiteral("Tests the connection to Zintra with these settings"));
  toolbar_->widget()->addSeparator();
  toolbar_->addConfigurationButtons();

  QVBoxLayout* body = WindowBody(this, toolbar_->widget());
  QGroupBox* frame = Frame(QLatin1String(CommonConfigZintraModel::kFrameCaption), this);
  auto* form = new QFormLayout(frame);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  dbType_ = new QComboBox(frame);
  dbType_->setObjectName(QStringLiteral("dbType"));
  // The list holds exactly the model's known types, which showModel selects by text.
  dbType_->addItems(CommonConfigZintraModel::DatabaseTypes());
  provider_ = TextField(QStringLiteral("provider"), frame);
  datasource_ = TextField(QStringLiteral("datasource"), frame);
  datasource_->setMinimumWidth(280);
  customization_ = TextField(QStringLiteral("customization"), frame);
  connection_timeout_ = NumberField(QStringLiteral("connection_timeout"), frame);
  command_timeout_ = NumberField(QStringLiteral("command_timeout"), frame);
  connection_timeout_->setToolTip(QStringLiteral("1 to 99 seconds"));
  command_timeout_->setToolTip(QStringLiteral("1 to 99 seconds"));
  form->addRow(QStringLiteral("Database Type"), dbType_);
  form->addRow(QStringLiteral("OLE DB Provider"), provider_);
  form->addRow(QStringLiteral("Data Source"), datasource_);
  form->addRow(QStringLiteral("Customizations"), customization_);
  form->addRow(QStringLiteral("Connection Timeout in Seconds"), connection_timeout_);
  form->addRow(QStringLiteral("Command Timeout in Seconds"), command_timeout_);
  body->addWidget(frame);
  body->addStretch();

  // activated fires only on a user choice, not on setCurrentText in showModel, so redrawing cannot
  // retrigger this handler. Fields are taken first so edits in the other fields survive the
  // redraw.
  connect(dbType_, &QComboBox::activated, this, [this](int index) {
    takeFields();
    model_.ChooseDatabaseType(dbType_->itemText(index));
    showModel();
  });

  model_.Load();
  showModel();
  setMinimumWidth(520);
}

CommonConfigZintra::~CommonConfigZintra() = default;

void CommonConfigZintra::showModel() {
  // On this non-editable list, setCurrentText selects a matching item; if dbType matches none, the
  // previous selection stays.
  dbType_->setCurrentText(model_.dbType);
  provider_->setText(model_.provider);
  datasource_->setText(model_.datasource);
  customization_->setText(model_.customization);
  connection_timeout_->setText(model_.connection_timeout);
  command_timeout_->setText(model_.command_timeout);
}

void CommonConfigZintra::takeFields() {
  model_.dbType = dbType_->currentText();
  model_.provider = provider_->text();
  model_.datasource = datasource_->text();
  model_.customization = customization_->text();
  model_.connection_timeout = connection_timeout_->text();
  model_.command_timeout = command_timeout_->text();
}

// Help and close return before takeFields and leave the model untouched; an unknown key takes the
// fields and redraws them.
void CommonConfigZintra::onToolbar(const QString& key) {
  if (key == QLatin1String("help")) {
    program_.ShowHelpTopic(QLatin1String(CommonConfigZintraModel::kHelpTopic));
    return;
  }
  if (key == QLatin1String("close")) {
    reject();
    return;
  }
  takeFields();
  if (key == QLatin1String("connect")) {
    // Returns without showModel, so the fields keep exactly what the user typed after a test.
    model_.TestConnection();
    return;
  }
  if (key == QLatin1String("check")) model_.Check();
  else if (key == QLatin1String("save")) model_.Save();
  showModel();
}

}  // namespace qor
