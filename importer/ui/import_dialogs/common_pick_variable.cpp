/*
 * Builds the variable picker window and keeps its table view in step with CommonPickVariableModel,
 * which holds the rows, the facility and search filter, the sort keys and the selection. Facility
 * changes, search text, header clicks and toolbar buttons go to the model first. Relist then
 * refreshes the PickVariableTable adapter and copies the model's selection onto the view, while
 * TakeSelection copies the view's selection back into the model. The relisting_ flag stops the two
 * from feeding each other while the view is being reselected. PreLoadVariables fills the facility
 * list and rows before the window is shown.
 */
#include "importer/ui/import_dialogs/common_pick_variable.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "importer/core/picker/common_pick_variable_model.h"
#include "importer/ui/import_dialogs/dialog_toolbar.h"
#include "importer/ui/import_dialogs/pick_variable_table.h"

namespace qor {

CommonPickVariable::CommonPickVariable(CommonPickVariableModel& model, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), model_(model), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("CommonPickVariable"));
  setWindowTitle(QString::fromLatin1(CommonPickVariableModel::kCaption));
  setModal(true);
  setSizeGripEnabled(true);

  // ButtonClick matches each toolbar button by the key given to AddToolButton (such as "wizard" or
  // "addall"), so every toolbar action goes through that one dispatcher.
  const auto dispatch = [this](const QString& key) { ButtonClick(key); };
  toolBar_ = NewDialogToolBar(this);
  AddToolButton(toolBar_, QStringLiteral("Import"), QStringLiteral("wizard"),
                QStringLiteral("Start Import for selected variables"), dispatch);
  toolBar_->addSeparator();
  AddToolButton(toolBar_, QStringLiteral("Select All"), QStringLiteral("addall"), QStringLiteral("Selects All Variables"),
                dispatch);
  AddToolButton(toolBar_, QStringLiteral("Select None"), QStringLiteral("removeall"),
                QStringLiteral("Selects No Variables"), dispatch);
  toolBar_->addSeparator();
  AddToolButton(toolBar_, QStringLiteral("Help"), QStringLiteral("help"), QString(), dispatch);
  AddToolButton(toolBar_, QStringLiteral("Cancel"), QStringLiteral("cancel"), QStringLiteral("Cancels Import"), dispatch);

  facility_ = new QComboBox(this);
  facility_->setObjectName(QStringLiteral("cboFacility"));
  facility_->setEditable(false);
  facility_->setMinimumContentsLength(20);
  facility_->setToolTip(QStringLiteral("Facility"));
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("txtSearch"));
  search_->setPlaceholderText(QStringLiteral("Search"));
  search_->setToolTip(QStringLiteral("Shows the variables with this text in any column"));
  clearSearch_ = new QToolButton(this);
  clearSearch_->setObjectName(QStringLiteral("btnClearSearch"));
  clearSearch_->setIcon(DialogIcon(this, QStringLiteral("clear")));
  clearSearch_->setToolTip(QStringLiteral("Clears the search"));
  searchDelay_ = new QTimer(this);
  searchDelay_->setObjectName(QStringLiteral("Timer1"));
  // Single shot, so a pause in typing gives exactly one timeout; the textEdited handler restarts
  // it on each keystroke.
  searchDelay_->setSingleShot(true);
  searchDelay_->setInterval(kSearchDelayMs);

  // The adapter maps view rows to model rows (modelRow), so selection is stored per model row and
  // survives filtering and sorting.
  table_ = new PickVariableTable(model_, this);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("lpVars"));
  list_->setModel(table_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setAlternatingRowColors(true);
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  list_->horizontalHeader()->setSectionsClickable(true);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->horizontalHeader()->setStretchLastSection(true);
  counts_ = new QLabel(this);
  counts_->setObjectName(QStringLiteral("lblCounts"));

  auto* filterRow = new QHBoxLayout();
  filterRow->addWidget(new QLabel(QStringLiteral("Facility:"), this));
  filterRow->addWidget(facility_);
  filterRow->addSpacing(12);
  filterRow->addWidget(search_, 1);
  filterRow->addWidget(clearSearch_);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(toolBar_);
  layout->addLayout(filterRow);
  layout->addWidget(list_, 1);
  layout->addWidget(counts_);
  setMinimumSize(720, 420);
  resize(1000, 560);
  setTabOrder(facility_, search_);
  setTabOrder(search_, clearSearch_);
  setTabOrder(clearSearch_, list_);

  // A facility change is applied at once, with no delay; the model already holds the selection
  // because selectionChanged writes it back as it happens.
  connect(facility_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    model_.setFacility(text);
    Relist();
  });
  // Every keystroke restarts the delay, so the list is filtered once typing pauses.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The model gets the text at once, but the list is only refiltered when the timer fires.
    model_.setSearchText(text);
    searchDelay_->start();
  });
  connect(searchDelay_, &QTimer::timeout, this, [this] { FilterVariableList(); });
  // Stopping the timer first keeps a pending search from being applied after the field is cleared.
  connect(clearSearch_, &QToolButton::clicked, this, [this] {
    searchDelay_->stop();
    search_->clear();
    model_.ClearSearch();
    Relist();
  });
  // The selection is written into the model before the sort reorders the rows, so Relist can
  // select the same variables in their new positions.
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    TakeSelection();
    model_.SortByHeader(column);
    Relist();
  });
  // This also fires while Relist selects rows; relisting_ makes TakeSelection ignore those
  // changes.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { TakeSelection(); });
  ShowCounts();
}

void CommonPickVariable::PreLoadVariables(const CommonVarGatherer& gatherer) {
  // The model's load may take a while, so a wait cursor is shown during it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  model_.PreLoadVariables(gatherer);
  QApplication::restoreOverrideCursor();
  {
    // The blocker stops clear, addItems and setCurrentIndex from running the currentTextChanged
    // handler (setFacility plus Relist) for each step; a single Relist follows instead.
    const QSignalBlocker block(facility_);
    facility_->clear();
    facility_->addItems(model_.facilityChoices());
    facility_->setCurrentIndex(0);
  }
  Relist();
  // Columns are sized once, after the first fill, not on each Relist, so widths the user sets
  // survive filtering.
  list_->resizeColumnsToContents();
}

void CommonPickVariable::FilterVariableList() {
  // The text is read again from the field, and the selection is saved before filtering so rows
  // about to be hidden keep their selected state in the model.
  model_.setSearchText(search_->text());
  TakeSelection();
  model_.FilterVariableList();
  Relist();
}

// Only the rows the view currently shows are written. With 3 of 10 variables shown, the model's
// selection of the other 7 stays as it was.
void CommonPickVariable::TakeSelection() {
  if (relisting_) return;
  QItemSelectionModel* selection = list_->selectionModel();
  for (int r = 0; r < table_->rowCount(); ++r) {
    model_.setSelected(table_->modelRow(r), selection->isRowSelected(r, {}));
  }
  ShowCounts();
}

void CommonPickVariable::Relist() {
  // Set for the whole rebuild because the select call below emits selectionChanged, which would
  // otherwise be written straight back into the model.
  relisting_ = true;
  table_->refresh();
  QItemSelection selected;
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (model_.isSelected(table_->modelRow(r))) {
      // Each selected row spans column 0 to the last column, matching SelectRows behaviour.
      selected.select(table_->index(r, 0), table_->index(r, CommonPickVariableModel::kColumnCount - 1));
    }
  }
  // ClearAndSelect replaces the view's selection entirely; an empty set clears it.
  list_->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
  QHeaderView* header = list_->horizontalHeader();
  const QList<CommonPickVariableModel::SortKey>& keys = model_.sortKeys();
  // Only the first sort key is shown. With keys on column 2 then column 0, the indicator sits on
  // column 2.
  header->setSortIndicatorShown(!keys.isEmpty());
  if (!keys.isEmpty()) {
    header->setSortIndicator(keys.first().column, keys.first().order == CommonPickVariableModel::SortOrder::Descending
                                                      ? Qt::DescendingOrder
                                                      : Qt::AscendingOrder);
  }
  // Cleared before ShowCounts so later user selections are written to the model again.
  relisting_ = false;
  ShowCounts();
}

void CommonPickVariable::ShowCounts() {
  // For example "12 of 40 variables shown, 3 selected": visible rows, all rows, then selected
  // rows.
  counts_->setText(QStringLiteral("%1 of %2 variables shown, %3 selected")
                       .arg(model_.visibleCount())
                       .arg(model_.rowCount())
                       .arg(model_.selectedCount()));
}

void CommonPickVariable::ButtonClick(const QString& key) {
  // Lower-casing makes the comparison case-insensitive.
  const QString k = key.toLower();
  if (k == QLatin1String("wizard")) {
    // The import takes the selection the user sees: a search still waiting for its delay is
    // dropped rather than applied behind the user's back.
    searchDelay_->stop();
    TakeSelection();
    model_.Import();
    accept();
  } else if (k == QLatin1String("addall")) {
    // The model changes its selection; Relist then shows it in the view.
    model_.SelectAll();
    Relist();
  } else if (k == QLatin1String("removeall")) {
    model_.SelectNone();
    Relist();
  } else if (k == QLatin1String("help")) {
    // Help leaves the window open and does nothing when no callback was given.
    if (showHelp_) showHelp_(CommonPickVariableModel::kHelpTopic);
  } else if (k == QLatin1String("cancel")) {
    reject();
  }
}

// QDialog routes Escape and the frame's close button here too, so model_.Cancel runs whenever the
// window closes without Import; accept does not pass through here.
void CommonPickVariable::reject() {
  model_.Cancel();
  QDialog::reject();
}

}  // namespace qor

