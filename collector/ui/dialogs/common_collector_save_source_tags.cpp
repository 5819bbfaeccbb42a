/*
 * Builds the Output Source Tags dialog over its model: fields for location and file name, a Browse
 * button, and Save and Cancel. The fields are the view's copy of model_.txtLocation and
 * model_.txtFileName. Browse and Save first copy them into the model and then let the model act,
 * so it works on what is typed. Cancel only rejects.
 */
#include "collector/ui/dialogs/common_collector_save_source_tags.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "collector/ui/parts/collector_icons.h"
#include "common/collector_settings/common_collector_file_browser_model.h"
#include "common/ui/common_collector_file_browser.h"

namespace qor {

CommonCollectorSaveSourceTags::CommonCollectorSaveSourceTags(CommonCollectorSaveSourceTagsModel& model,
                                                             QormsgBoxHandler& msgBox, QWidget* parent)
    : QDialog(parent), model_(model), msgBox_(msgBox) {
  setObjectName(QStringLiteral("CommonCollectorSaveSourceTags"));
  setWindowTitle(QLatin1String(CommonCollectorSaveSourceTagsModel::kCaption));

  auto* intro = new QLabel(QStringLiteral("Writes a data file that lists the configured source tags without values, "
                                          "for the tag browser of the Zintra client."),
                           this);
  intro->setObjectName(QStringLiteral("lblIntro"));
  intro->setWordWrap(true);
  location_ = new QLineEdit(model_.txtLocation, this);
  location_->setObjectName(QStringLiteral("txtLocation"));
  location_->setMinimumWidth(340);
  fileName_ = new QLineEdit(model_.txtFileName, this);
  fileName_->setObjectName(QStringLiteral("txtFileName"));
  auto* browse = new QPushButton(CollectorButtonIcon(QStringLiteral("folder"), this), QStringLiteral("Browse"), this);
  browse->setObjectName(QStringLiteral("ctlBrowse"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->addWidget(new QLabel(QStringLiteral("Location:"), this), 0, 0);
  grid->addWidget(location_, 0, 1);
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("File Name:"), this), 1, 0);
  grid->addWidget(fileName_, 1, 1);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
  save->setObjectName(QStringLiteral("ctlSave"));
  save->setIcon(CollectorButtonIcon(QStringLiteral("save"), this));
  save->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("ctlCancel"));
  cancel->setIcon(CollectorButtonIcon(QStringLiteral("cancel"), this));
  connect(browse, &QPushButton::clicked, this, &CommonCollectorSaveSourceTags::Browse);
  // When model_.Save() returns false the dialog stays open so the entry can be corrected; only a
  // successful save accepts.
  connect(save, &QPushButton::clicked, this, [this] {
    model_.txtLocation = location_->text();
    model_.txtFileName = fileName_->text();
    if (model_.Save()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(10);
  layout->addWidget(intro);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addWidget(buttons);
  setMinimumWidth(560);
}

// The browser works on its own model built from the message box handler. PrepareBrowser seeds that
// model from this dialog's model, so the typed texts have to be copied in first.
void CommonCollectorSaveSourceTags::Browse() {
  model_.txtLocation = location_->text();
  model_.txtFileName = fileName_->text();
  CommonCollectorFileBrowserModel browserModel(msgBox_);
  model_.PrepareBrowser(browserModel);
  browserModel.caption = QStringLiteral("Select the Source Tag List File");
  CommonCollectorFileBrowser browser(browserModel, this);
  // Runs modally. The result is handed to the model however the browser closed, since exec's
  // return value is not checked.
  browser.exec();
  model_.TakeBrowserResult(browserModel);
  // Shows whatever the model holds after taking the result, which may be what was typed before.
  location_->setText(model_.txtLocation);
  fileName_->setText(model_.txtFileName);
}

}  // namespace qor
