/*
 * Builds the modal browse window over the model. Open runs first, so the controls are filled from
 * what the model has prepared. showFolder refills the folder label, the folder and file lists and
 * the drive choice from the model. Each user action first calls into the model (OpenSubFolder,
 * ChangeDrive, setFileType, SelectFile) and then redraws from it, so the model alone holds the
 * current folder and drive. Save passes the typed name to the model before accepting, while
 * Cancel, Esc and the close box all go through reject and so reach Cancel.
 */
#include "common/ui/common_collector_file_browser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "common/collector_settings/common_collector_file_browser_model.h"

namespace qor {

CommonCollectorFileBrowser::CommonCollectorFileBrowser(CommonCollectorFileBrowserModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("CommonCollectorFileBrowser"));
  setWindowTitle(model_.caption.isEmpty() ? QStringLiteral("Browse") : model_.caption);
  setModal(true);
  model_.Open();

  auto* grid = new QGridLayout;
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  grid->addWidget(new QLabel(QStringLiteral("Folders:"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Files:"), this), 0, 1);
  folder_ = new QLabel(this);
  folder_->setObjectName(QStringLiteral("lblFolder"));
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folders_ = new QListWidget(this);
  folders_->setObjectName(QStringLiteral("lstFolders"));
  files_ = new QListWidget(this);
  files_->setObjectName(QStringLiteral("lstFiles"));
  grid->addWidget(folders_, 1, 0);
  grid->addWidget(files_, 1, 1);

  drives_ = new QComboBox(this);
  drives_->setObjectName(QStringLiteral("cboDrive"));
  drives_->addItems(model_.drives());
  types_ = new QComboBox(this);
  types_->setObjectName(QStringLiteral("cboFileType"));
  types_->addItems(model_.fileTypes());
  // This index is set before the currentIndexChanged handler below is connected, so the model is
  // not told of the file type it already has.
  types_->setCurrentIndex(model_.fileType());
  grid->addWidget(new QLabel(QStringLiteral("Drives:"), this), 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("List Files of Type:"), this), 2, 1);
  grid->addWidget(drives_, 3, 0);
  grid->addWidget(types_, 3, 1);

  file_ = new QLineEdit(model_.txtFile, this);
  file_->setObjectName(QStringLiteral("txtFile"));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(QStringLiteral("File Name:"), this));
  fileRow->addWidget(file_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* save = new QPushButton(QStringLiteral("Save"), this);
  save->setObjectName(QStringLiteral("btnSave"));
  save->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(save);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folder_);
  layout->addLayout(grid, 1);
  layout->addLayout(fileRow);
  layout->addLayout(buttons);

  // A double click on ".." also reaches OpenSubFolder with that text, and the view redraws only
  // when the model reports the move succeeded.
  connect(folders_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (model_.OpenSubFolder(item->text())) showFolder();
  });
  connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.SelectFile(item->text());
    file_->setText(item->text());
  });
  connect(types_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index changes made while showFolder is refilling the view are ignored.
    if (filling_) return;
    model_.setFileType(index);
    showFolder();
  });
  // activated fires only on a user choice, so the drive re-selection in showFolder never calls
  // ChangeDrive.
  connect(drives_, &QComboBox::activated, this, [this](int index) {
    model_.ChangeDrive(drives_->itemText(index));
    showFolder();  // the new drive, or back to the one that was shown
  });
  connect(save, &QPushButton::clicked, this, [this] {
    // The edited text, not only a clicked list item, becomes the selection, so a typed name is
    // what Save records.
    model_.SelectFile(file_->text());
    model_.Save();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &CommonCollectorFileBrowser::reject);

  showFolder();
  setMinimumSize(520, 400);
}

void CommonCollectorFileBrowser::reject() {
  // The model hears Cancel before the dialog closes, whether the user pressed Cancel, Esc or the
  // close box.
  model_.Cancel();
  QDialog::reject();
}

void CommonCollectorFileBrowser::showFolder() {
  filling_ = true;
  folder_->setText(model_.folder());
  folders_->clear();
  // No ".." entry appears at the top of a drive, where the folder text equals the drive text.
  if (model_.folder() != model_.drive()) {
    auto* up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent), QStringLiteral(".."));
    folders_->addItem(up);
  }
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  for (const QString& name : model_.folders()) folders_->addItem(new QListWidgetItem(folderIcon, name));
  files_->clear();
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const QString& name : model_.files()) files_->addItem(new QListWidgetItem(fileIcon, name));
  {
    // Blocking signals keeps this re-selection from counting as a user change. If the model's
    // drive is not in the list, findText gives -1 and the combo keeps its previous entry.
    const QSignalBlocker block(drives_);
    const int index = drives_->findText(model_.drive());
    if (index >= 0) drives_->setCurrentIndex(index);
  }
  filling_ = false;
}

}  // namespace qor
