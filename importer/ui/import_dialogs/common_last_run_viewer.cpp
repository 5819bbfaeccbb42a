/*
 * A modal grid of last-run dates backed by CommonLastRunViewerModel. The model is built from the
 * program's host context. The dates are loaded on the first show, and FillGrid puts them in a
 * table where only the date column is editable. Save commits any open editor, copies the date
 * column back with ReadGrid and calls the model's Save. Help opens the topic page if it exists,
 * and Close accepts the dialog.
 */
#include "importer/ui/import_dialogs/common_last_run_viewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMetaObject>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "importer/core/lastrun/common_last_run_viewer_model.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/import_dialogs/dialog_toolbar.h"

namespace qor {

using M = CommonLastRunViewerModel;

CommonLastRunViewer::CommonLastRunViewer(ImporterProgram& program, QWidget* parent)
    : QDialog(parent), program_(program), model_(std::make_unique<M>(program.hostContext(false))) {
  setObjectName(QStringLiteral("CommonLastRunViewer"));
  setWindowTitle(QString::fromLatin1(M::kCaption));
  setModal(true);
  setSizeGripEnabled(true);

  const auto dispatch = [this](const QString& key) { ButtonClick(key); };
  // The toolbar keys are matched case-insensitively in ButtonClick, so "Close" reaches the close
  // branch.
  toolBar_ = NewDialogToolBar(this);
  AddToolButton(toolBar_, QStringLiteral("Save Changes"), QStringLiteral("save"),
                QStringLiteral("Save last run dates to database"), dispatch);
  AddToolButton(toolBar_, QStringLiteral("Help"), QStringLiteral("help"), QStringLiteral("Displays Help Article"),
                dispatch);
  AddToolButton(toolBar_, QStringLiteral("Close"), QStringLiteral("Close"), QStringLiteral("Closes this form"),
                dispatch);

  // There is one column per model column and no rows until FillGrid runs.
  grid_ = new QTableWidget(0, M::kColumnCount, this);
  grid_->setObjectName(QStringLiteral("grdLastRunDates"));
  QStringList headers;
  for (int c = 0; c < M::kColumnCount; ++c) headers << M::ColumnHeader(c);
  grid_->setHorizontalHeaderLabels(headers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts on a double-click, on the edit key or on any typed key. FillGrid makes every
  // column but the date read-only.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setAlternatingRowColors(true);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setToolTip(QStringLiteral("Last Run Date: mm/dd/yyyy hh:mm:ss; an empty date is not saved"));

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(toolBar_);
  layout->addWidget(grid_);
  setMinimumSize(640, 280);
  resize(900, 360);
}

CommonLastRunViewer::~CommonLastRunViewer() = default;

// Loading waits for the first show instead of running in the constructor. Later shows reuse the
// grid without reloading.
void CommonLastRunViewer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!loaded_) {
    loaded_ = true;
    LoadLastRunDates();
  }
}

void CommonLastRunViewer::LoadLastRunDates() {
  // The wait cursor covers only the model load and is restored before the grid is filled.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  model_->LoadLastRunDates();
  QApplication::restoreOverrideCursor();
  FillGrid();
}

void CommonLastRunViewer::FillGrid() {
  // setRowCount resizes the grid to the model's row count, and setItem replaces any earlier items.
  grid_->setRowCount(model_->rowCount());
  for (int r = 0; r < model_->rowCount(); ++r) {
    for (int c = 0; c < M::kColumnCount; ++c) {
      auto* item = new QTableWidgetItem(model_->cell(r, c));
      // Only the date is the user's to change; the rest names whose date it is.
      if (c != M::kLastRunDate) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grid_->setItem(r, c, item);
    }
  }
  grid_->resizeColumnsToContents();
}

void CommonLastRunViewer::ReadGrid() {
  // The bound on both counts keeps ReadGrid inside whichever of the grid and the model is shorter.
  for (int r = 0; r < model_->rowCount() && r < grid_->rowCount(); ++r) {
    const QTableWidgetItem* item = grid_->item(r, M::kLastRunDate);
    // A missing item is passed to the model as an empty date.
    model_->setCell(r, M::kLastRunDate, item ? item->text() : QString());
  }
}

void CommonLastRunViewer::ButtonClick(const QString& key) {
  // Lowercasing makes "Close" and "close" the same key.
  const QString k = key.toLower();
  if (k == QLatin1String("save")) {
    // A cell still being edited counts with its typed text.
    if (QWidget* editor = grid_->indexWidget(grid_->currentIndex())) {
      // commitData is a protected slot of the view, so it is called through the meta-object
      // system. It copies the editor's text into the item before ReadGrid reads it.
      QMetaObject::invokeMethod(grid_, "commitData", Q_ARG(QWidget*, editor));
    }
    ReadGrid();
    model_->Save();
  } else if (k == QLatin1String("help")) {
    // For example, topic 42 with help path H looks for H/42.html. An empty path or a missing file
    // shows the model's no-help message.
    const QString topic = QString::number(M::kHelpTopic);
    const QString page = program_.helpFilePath() + QLatin1Char('/') + topic + QStringLiteral(".html");
    if (program_.helpFilePath().isEmpty() || !QFileInfo(page).isFile()) {
      program_.msgBox().QorMsgBox(QString::fromLatin1(M::kNoHelp), MsgBox::kExclamation);
    } else {
      program_.ShowHelpTopic(topic);
    }
  } else if (k == QLatin1String("close")) {
    // Closing does not save. Grid edits made since the last Save are dropped with the window.
    accept();
  }
}

}  // namespace qor
