/*
 * A dialog that edits the folder the importer reads its data files from, through
 * CustomConfigModel. The constructor loads the model and shows its path. Browse replaces the path
 * with a folder the user picks. Before every toolbar action, the path text is copied into the
 * model, and then the model checks, saves or names the help topic.
 */
#include "importer/ui/config_dialogs/custom_config.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {

CustomConfig::CustomConfig(ImporterProgram& program, QWidget* parent)
    : QDialog(parent), program_(program), model_(program) {
  setObjectName(QStringLiteral("CustomConfig"));
  setWindowTitle(QLatin1String(CustomConfigModel::kCaption));

  // Each toolbar press arrives at onToolbar with the button's key string.
  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->addConfigurationButtons();
  QVBoxLayout* body = WindowBody(this, toolbar_->widget());

  QGroupBox* frame = Frame(QLatin1String(CustomConfigModel::kFrameCaption), this);
  auto* row = new QHBoxLayout(frame);
  auto* label = new QLabel(QStringLiteral("Path:"), frame);
  txtPath_ = TextField(QStringLiteral("txtPath"), frame);
  txtPath_->setMinimumWidth(340);
  label->setBuddy(txtPath_);
  auto* browse = new QPushButton(ButtonIcon(QStringLiteral("folder"), this), QStringLiteral("Browse"), frame);
  browse->setObjectName(QStringLiteral("btnBrowse"));
  row->addWidget(label);
  row->addWidget(txtPath_, 1);
  row->addWidget(browse);
  body->addWidget(frame);
  body->addStretch();

  // The picker starts at the folder currently typed. Cancelling returns an empty string, which
  // leaves the field unchanged.
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QLatin1String(CustomConfigModel::kBrowseTitle), txtPath_->text());
    if (!chosen.isEmpty()) txtPath_->setText(chosen);
  });

  // The model is loaded before its path is copied into the field, so the field shows the stored
  // value.
  model_.Load();
  txtPath_->setText(model_.txtPath);
  setMinimumWidth(520);
}

// Defined here, where DialogToolbar is complete, so the unique_ptr can delete it.
CustomConfig::~CustomConfig() = default;

void CustomConfig::onToolbar(const QString& key) {
  // The path is copied first for every key, including help and close, so check and save always see
  // the current text.
  model_.txtPath = txtPath_->text();
  if (key == QLatin1String("check")) {
    model_.Check();
  } else if (key == QLatin1String("save")) {
    model_.Save();
  } else if (key == QLatin1String("help")) {
    program_.ShowHelpTopic(model_.HelpTopic());
  } else if (key == QLatin1String("close")) {
    reject();
  }
}

}  // namespace qor
