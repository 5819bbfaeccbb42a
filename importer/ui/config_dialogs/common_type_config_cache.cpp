/*
 * A dialog that edits the source-cache settings through CommonTypeConfigCacheModel. Load fills the
 * model, showModel copies it into the radio buttons, check boxes and number fields, and takeFields
 * copies them back. The "check" key applies the model and closes the dialog only when Apply
 * succeeds; otherwise the fields are redrawn from the model. A shared lambda keeps the limit
 * widgets enabled only while caching is on. Each number field is enabled only while its own box is
 * also ticked.
 */
#include "importer/ui/config_dialogs/common_type_config_cache.h"

#include <QButtonGroup>
#include <QCheckBox>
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

CommonTypeConfigCache::CommonTypeConfigCache(ImporterProgram& program, QWidget* parent)
    : QDialog(parent), program_(program), model_(program.config(), program.msgBox()) {
  setObjectName(QStringLiteral("CommonTypeConfigCache"));
  setWindowTitle(QStringLiteral("Source Cache Configuration"));

  // Every toolbar press arrives at onToolbar as the key string given to add.
  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->add(QStringLiteral("check"), QStringLiteral("Apply Settings"),
                QStringLiteral("Applies settings and closes this form (save them with the Advanced Configuration)"));
  toolbar_->widget()->addSeparator();
  toolbar_->add(QStringLiteral("help"), QStringLiteral("Help"), QLatin1String(ToolbarTips::kHelp));
  toolbar_->add(QStringLiteral("Close"), QStringLiteral("Close"), QLatin1String(ToolbarTips::kClose));
  QVBoxLayout* body = WindowBody(this, toolbar_->widget());

  QGroupBox* cache = Frame(QStringLiteral("Source Caching"), this);
  auto* cacheRow = new QHBoxLayout(cache);
  optEnabled_ = new QRadioButton(QStringLiteral("Enabled"), cache);
  optEnabled_->setObjectName(QStringLiteral("optEnabled"));
  optDisabled_ = new QRadioButton(QStringLiteral("Disabled"), cache);
  optDisabled_->setObjectName(QStringLiteral("optDisabled"));
  // The group makes Enabled and Disabled mutually exclusive, and it is owned by the dialog.
  auto* group = new QButtonGroup(this);
  group->addButton(optEnabled_);
  group->addButton(optDisabled_);
  cacheRow->addWidget(optEnabled_);
  cacheRow->addWidget(optDisabled_);
  cacheRow->addStretch();
  body->addWidget(cache);

  QGroupBox* limits = Frame(QStringLiteral("Cache a variable's whole date range only when"), this);
  auto* grid = new QGridLayout(limits);
  // Builds one grid row: the check box in column 0, a number field 90 pixels wide in column 1 and
  // the range text in column 2. The new widgets are written through the out-pointers, so the
  // member fields are set by the time the constructor continues.
  const auto limitRow = [limits, grid](int row, const QString& name, const QString& caption, const QString& fieldName,
                                       const QString& range, QCheckBox** box, QLineEdit** field) {
    *box = new QCheckBox(caption, limits);
    (*box)->setObjectName(name);
    *field = NumberField(fieldName, limits, 90);
    grid->addWidget(*box, row, 0);
    grid->addWidget(*field, row, 1);
    // The range label is only shown to the user; this dialog does not enforce it.
    grid->addWidget(new QLabel(range, limits), row, 2);
  };
  limitRow(0, QStringLiteral("chkDatapoints"), QStringLiteral("Number of Datapoints cached is below"),
           QStringLiteral("txtDatapoints"), QStringLiteral("[1 - 1296000]"), &chkDatapoints_, &txtDatapoints_);
  limitRow(1, QStringLiteral("chkDays"), QStringLiteral("Number of Days in cached date range is below"),
           QStringLiteral("txtDays"), QStringLiteral("[1 - 300]"), &chkDays_, &txtDays_);
  limitRow(2, QStringLiteral("chkBytes"), QStringLiteral("Number of Bytes cached is below"), QStringLiteral("txtBytes"),
           QStringLiteral("[1 - 10368000]"), &chkBytes_, &txtBytes_);
  grid->setColumnStretch(0, 1);
  grid->setHorizontalSpacing(12);
  body->addWidget(limits);
  body->addStretch();

  // For example, with Enabled on and chkDays unticked, all three boxes are enabled but txtDays is
  // disabled. With Disabled chosen, all three boxes and all three fields are disabled whatever
  // their ticks.
  const auto follow = [this] {
    const bool on = optEnabled_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{chkDatapoints_, chkDays_, chkBytes_}) w->setEnabled(on);
    txtDatapoints_->setEnabled(on && chkDatapoints_->isChecked());
    txtDays_->setEnabled(on && chkDays_->isChecked());
    txtBytes_->setEnabled(on && chkBytes_->isChecked());
  };
  // optDisabled needs no connection of its own. In the exclusive group, checking it unchecks
  // optEnabled, which emits toggled.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{optEnabled_, chkDatapoints_, chkDays_, chkBytes_})
    connect(b, &QAbstractButton::toggled, this, follow);

  // The order is Load, showModel, then follow. setChecked emits toggled only when a state actually
  // changes, so an unchanged box would leave the enabling stale without this explicit call.
  model_.Load();
  showModel();
  follow();
  setMinimumWidth(560);
}

// Defined here, where DialogToolbar is a complete type, so the unique_ptr can destroy it.
CommonTypeConfigCache::~CommonTypeConfigCache() = default;

void CommonTypeConfigCache::showModel() {
  (model_.enabled ? optEnabled_ : optDisabled_)->setChecked(true);
  chkDatapoints_->setChecked(model_.limitByDatapoints);
  txtDatapoints_->setText(model_.datapointsSetpoint);
  chkDays_->setChecked(model_.limitByDays);
  txtDays_->setText(model_.daysSetpoint);
  chkBytes_->setChecked(model_.limitByBytes);
  txtBytes_->setText(model_.bytesSetpoint);
}

void CommonTypeConfigCache::takeFields() {
  model_.enabled = optEnabled_->isChecked();
  model_.limitByDatapoints = chkDatapoints_->isChecked();
  model_.datapointsSetpoint = txtDatapoints_->text();
  model_.limitByDays = chkDays_->isChecked();
  model_.daysSetpoint = txtDays_->text();
  model_.limitByBytes = chkBytes_->isChecked();
  model_.bytesSetpoint = txtBytes_->text();
}

void CommonTypeConfigCache::onToolbar(const QString& key) {
  if (key == QLatin1String("check")) {
    takeFields();
    // Only a successful Apply closes the dialog. On failure the fields show whatever the model
    // holds after Apply.
    if (model_.Apply()) accept();
    else showModel();
  } else if (key == QLatin1String("help")) {
    // Help opens the model's fixed topic through the program.
    program_.ShowHelpTopic(QLatin1String(CommonTypeConfigCacheModel::kHelpTopic));
  } else if (key == QLatin1String("close")) {
    reject();
  }
}

}  // namespace qor
