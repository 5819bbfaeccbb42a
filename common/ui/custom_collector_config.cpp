/*
 * Builds the collector configuration dialog: a toolbar over three tabs whose controls mirror a
 * CustomCollectorConfigModel owned by the dialog. The general tab is a CommonCollectorSettingsCtl
 * bound to the model's settings part. The connection and tag tabs are built here, each with a show
 * method copying the model into controls and a take method copying them back. Button handlers take
 * the current controls into the model, call one model operation, then show the affected part
 * again, with long operations under a wait cursor. Toolbar keys route to apply, save, help or
 * close.
 */
#include "common/ui/custom_collector_config.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/common_collector_settings_ctl.h"
#include "common/ui/dialog_toolbar.h"

namespace qor {
namespace {

// The pointer shows the hourglass while the datalog is asked or long lists are filled.
class WaitCursor {
 public:
  // Sets the override cursor on construction and restores it on destruction, so the hourglass
  // clears when the scope ends, even through an exception.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QLineEdit* Field(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  return field;
}

QLineEdit* NumberField(const QString& name, QWidget* parent) {
  auto* field = Field(name, parent);
  field->setFixedWidth(60);
  field->setAlignment(Qt::AlignRight);
  return field;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// Extended selection allows shift and control clicks across many rows. Editing is off because the
// lists mirror the model, and uniform item sizes spare Qt from measuring each row of a long tag
// list.
QListView* TagList(const QString& name, QStringListModel* model, QWidget* parent) {
  auto* list = new QListView(parent);
  list->setObjectName(name);
  list->setModel(model);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setUniformItemSizes(true);
  list->setMinimumWidth(240);
  return list;
}

// Rows come back sorted ascending whatever order they were clicked in; selecting row 5 then row 2
// yields {2, 5}.
QList<int> SelectedRows(const QListView* list) {
  QList<int> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Replaces the whole selection with the given rows in one select call. A current of -1 leaves the
// current index as it is. Otherwise that row becomes current with NoUpdate, which leaves the
// selection unchanged, and is scrolled into view.
void Select(QListView* list, const QList<int>& rows, int current) {
  QItemSelectionModel* selection = list->selectionModel();
  selection->clearSelection();
  QItemSelection chosen;
  for (int row : rows) {
    const QModelIndex index = list->model()->index(row, 0);
    chosen.select(index, index);
  }
  selection->select(chosen, QItemSelectionModel::Select);
  if (current >= 0) {
    const QModelIndex index = list->model()->index(current, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->scrollTo(index);
  }
}

}  // namespace

CustomCollectorConfig::CustomCollectorConfig(const CollectorSettingsContext& context, const QString& caption,
                                             HelpOpener help, CustomCollectorConfigModel::SaveAction saveConfiguration,
                                             QWidget* parent)
    : QDialog(parent), context_(context), model_(context, std::move(saveConfiguration)), help_(std::move(help)) {
  setObjectName(QStringLiteral("CustomCollectorConfig"));
  setWindowTitle(caption);

  // Save appears only when the model reports a save action, and every toolbar key reaches
  // onToolbar.
  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->addConfigurationButtons(model_.saveAvailable());

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  // The settings tab edits model_.settings in place; model_ is a member, so the reference stays
  // valid for the dialog's lifetime.
  settings_ = new CommonCollectorSettingsCtl(model_.settings, context_.msgBox, tabs_);
  // Help passes the current tab index to HelpTopic, so indexes 0, 1 and 2 must stay general,
  // connection and tags.
  tabs_->addTab(settings_, QStringLiteral(" General Settings"));
  tabs_->addTab(makeConnectionTab(), QStringLiteral("Source Connection"));
  tabs_->addTab(makeTagsTab(), QStringLiteral("Select Tags"));
  tabs_->setCurrentIndex(0);

  auto* layout = new QVBoxLayout(this);
  // The toolbar runs edge to edge, and only the tab body gets side margins of 8.
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(toolbar_->widget());
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 0, 8, 0);
  body->addWidget(tabs_);
  layout->addLayout(body, 1);
  setMinimumSize(720, 560);

  // The wait cursor covers opening the model and filling all three tabs, and clears when the
  // constructor returns.
  WaitCursor wait;
  model_.Open();
  settings_->showModel();
  showConnection();
  showTags();
}

CustomCollectorConfig::~CustomCollectorConfig() = default;

QWidget* CustomCollectorConfig::makeConnectionTab() {
  auto* page = new QWidget(tabs_);
  auto* frame = new QGroupBox(QStringLiteral("FactoryTalk SE Datalog Database"), page);
  auto* form = new QFormLayout(frame);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  dbType_ = new QComboBox(frame);
  dbType_->setObjectName(QStringLiteral("dbType"));
  // The combo index is stored as the model's dbType, so the order of DatabaseTypes fixes that
  // numbering.
  dbType_->addItems(SourceConnectionModel::DatabaseTypes());
  datasource_ = Field(QStringLiteral("datasource"), frame);
  txtCatalog_ = Field(QStringLiteral("txtCatalog"), frame);
  txtUsername_ = Field(QStringLiteral("txtUsername"), frame);
  txtPassword_ = Field(QStringLiteral("txtPassword"), frame);
  txtPassword_->setEchoMode(QLineEdit::Password);
  provider_ = Field(QStringLiteral("provider"), frame);
  customization_ = Field(QStringLiteral("customization"), frame);
  connection_timeout_ = NumberField(QStringLiteral("connection_timeout"), frame);
  command_timeout_ = NumberField(QStringLiteral("command_timeout"), frame);
  form->addRow(QStringLiteral("Database Type"), dbType_);
  form->addRow(QStringLiteral("OLE DB Provider"), provider_);
  form->addRow(QStringLiteral("Data Source"), datasource_);
  form->addRow(QStringLiteral("Initial Catalog"), txtCatalog_);
  form->addRow(QStringLiteral("Username:"), txtUsername_);
  form->addRow(QStringLiteral("Password:"), txtPassword_);
  form->addRow(QStringLiteral("Customizations"), customization_);
  form->addRow(QStringLiteral("Connection Timeout in Seconds"), connection_timeout_);
  form->addRow(QStringLiteral("Command Timeout in Seconds"), command_timeout_);

  auto* test = Button(QStringLiteral("btnTestConnection"), QStringLiteral("Test Connection"), page);
  test->setIcon(ButtonIcon(QStringLiteral("connect"), this));
  // A doubled && shows as a single ampersand, because a single one would mark a keyboard mnemonic.
  auto* reload = Button(QStringLiteral("btnLoadSettings"), QStringLiteral("Refresh Settings && Tags"), page);
  reload->setIcon(ButtonIcon(QStringLiteral("refresh"), this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(test);
  buttons->addWidget(reload);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  layout->addStretch();

  // Each button takes the typed connection first, so the model works with the fields as they
  // stand, not as last loaded.
  connect(test, &QPushButton::clicked, this, [this] {
    takeConnection();
    model_.TestConnection();  // tells its outcome in a message box: no hourglass over it
  });
  connect(reload, &QPushButton::clicked, this, [this] {
    takeConnection();
    WaitCursor wait;
    // After a refresh only the tag lists are redrawn; the settings and connection controls keep
    // what they show.
    model_.RefreshSettingsAndTags();
    showTags();
  });
  return page;
}

QWidget* CustomCollectorConfig::makeTagsTab() {
  auto* page = new QWidget(tabs_);
  // Both list models are children of the dialog, which deletes them.
  allTags_ = new QStringListModel(this);
  filterTags_ = new QStringListModel(this);
  lstAllTags_ = TagList(QStringLiteral("lstAllTags"), allTags_, page);
  lstFilterTags_ = TagList(QStringLiteral("lstFilterTags"), filterTags_, page);
  lblAllTags_ = new QLabel(page);
  lblAllTags_->setObjectName(QStringLiteral("lblAllTags"));
  lblFilterTags_ = new QLabel(page);
  lblFilterTags_->setObjectName(QStringLiteral("lblFilterTags"));
  txtSearchAll_ = Field(QStringLiteral("txtSearchAll"), page);
  txtSearchAll_->setPlaceholderText(QStringLiteral("Text to find"));
  txtSearchFilter_ = Field(QStringLiteral("txtSearchFilter"), page);
  txtSearchFilter_->setPlaceholderText(QStringLiteral("Text to find"));
  auto* searchAll = Button(QStringLiteral("btnSearchAll"), QStringLiteral("Search"), page);
  auto* searchFilter = Button(QStringLiteral("btnSearchFilter"), QStringLiteral("Search"), page);

  auto* add = Button(QStringLiteral("btnAddTag"), QStringLiteral(">"), page);
  add->setToolTip(QStringLiteral("Adds the selected tags"));
  auto* addAll = Button(QStringLiteral("btnAddAll"), QStringLiteral(">>"), page);
  addAll->setToolTip(QStringLiteral("Adds every available tag"));
  auto* remove = Button(QStringLiteral("Command1"), QStringLiteral("<"), page);
  remove->setToolTip(QStringLiteral("Removes the selected tags"));
  auto* removeAll = Button(QStringLiteral("btnRemoveAll"), QStringLiteral("<<"), page);
  removeAll->setToolTip(QStringLiteral("Removes every configured tag"));
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* button : {add, addAll, remove, removeAll}) {
    button->setFixedWidth(48);
    middle->addWidget(button);
  }
  middle->addStretch();

  auto* searchAllRow = new QHBoxLayout;
  searchAllRow->addWidget(txtSearchAll_, 1);
  searchAllRow->addWidget(searchAll);
  auto* searchFilterRow = new QHBoxLayout;
  searchFilterRow->addWidget(txtSearchFilter_, 1);
  searchFilterRow->addWidget(searchFilter);

  auto* grid = new QGridLayout(page);
  grid->addWidget(lblAllTags_, 0, 0);
  grid->addWidget(lblFilterTags_, 0, 2);
  grid->addWidget(lstAllTags_, 1, 0);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(lstFilterTags_, 1, 2);
  grid->addLayout(searchAllRow, 2, 0);
  grid->addLayout(searchFilterRow, 2, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(1, 1);

  // This is shared by the > button and a double click on the available list. The selection is
  // taken first because the model adds the rows it holds as selected.
  const auto addSelected = [this] {
    takeTagSelection();
    model_.tags.AddSelected();
    showTags();
  };
  connect(add, &QPushButton::clicked, this, addSelected);
  connect(lstAllTags_, &QListView::doubleClicked, this, addSelected);
  connect(addAll, &QPushButton::clicked, this, [this] {
    takeTagSelection();
    WaitCursor wait;
    model_.tags.AddAll();
    showTags();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    takeTagSelection();
    model_.tags.RemoveSelected();
    showTags();
  });
  // Removing everything needs no selection, so the selection is not taken first.
  connect(removeAll, &QPushButton::clicked, this, [this] {
    model_.tags.RemoveAll();
    showTags();
  });
  // Each search runs from its button or from Enter in its box.
  connect(searchAll, &QPushButton::clicked, this, [this] { search(true); });
  connect(searchFilter, &QPushButton::clicked, this, [this] { search(false); });
  connect(txtSearchAll_, &QLineEdit::returnPressed, this, [this] { search(true); });
  connect(txtSearchFilter_, &QLineEdit::returnPressed, this, [this] { search(false); });
  return page;
}

void CustomCollectorConfig::showConnection() {
  const SourceConnectionModel& c = model_.connection;
  datasource_->setText(c.datasource);
  txtCatalog_->setText(c.txtCatalog);
  txtUsername_->setText(c.txtUsername);
  txtPassword_->setText(c.txtPassword);
  dbType_->setCurrentIndex(c.dbType);
  provider_->setText(c.provider);
  customization_->setText(c.customization);
  connection_timeout_->setText(c.connection_timeout);
  command_timeout_->setText(c.command_timeout);
}

void CustomCollectorConfig::takeConnection() {
  SourceConnectionModel& c = model_.connection;
  c.datasource = datasource_->text();
  c.txtCatalog = txtCatalog_->text();
  c.txtUsername = txtUsername_->text();
  c.txtPassword = txtPassword_->text();
  // An index of -1, meaning the combo has no current item, is stored as 0.
  c.dbType = std::max(0, dbType_->currentIndex());
  c.provider = provider_->text();
  c.customization = customization_->text();
  c.connection_timeout = connection_timeout_->text();
  c.command_timeout = command_timeout_->text();
}

void CustomCollectorConfig::showTags() {
  const TagSelectionModel& tags = model_.tags;
  // setStringList resets the model and view, so the available list is replaced only when its
  // contents differ, while the filter list is always reset. Selections are restored afterwards
  // because a reset clears them.
  if (allTags_->stringList() != tags.allTags()) allTags_->setStringList(tags.allTags());
  filterTags_->setStringList(tags.filterTags());
  Select(lstAllTags_, tags.selectedAll(), tags.currentAll());
  Select(lstFilterTags_, tags.selectedFilter(), tags.currentFilter());
  lblAllTags_->setText(tags.allTagsLabel());
  lblFilterTags_->setText(tags.filterTagsLabel());
}

void CustomCollectorConfig::takeTagSelection() {
  TagSelectionModel& tags = model_.tags;
  tags.setSelectedAll(SelectedRows(lstAllTags_));
  // A missing current index is passed as -1, which Select later reads as leaving the current row
  // alone.
  tags.setCurrentAll(lstAllTags_->currentIndex().isValid() ? lstAllTags_->currentIndex().row() : -1);
  tags.setSelectedFilter(SelectedRows(lstFilterTags_));
  tags.setCurrentFilter(lstFilterTags_->currentIndex().isValid() ? lstFilterTags_->currentIndex().row() : -1);
}

// The model holds the selection before it searches. A negative row means no match and leaves the
// list untouched; otherwise only the found row is selected, made current and focused.
void CustomCollectorConfig::search(bool all) {
  takeTagSelection();
  TagSelectionModel& tags = model_.tags;
  const int row = all ? tags.SearchAll(txtSearchAll_->text()) : tags.SearchFilter(txtSearchFilter_->text());
  if (row < 0) return;
  QListView* list = all ? lstAllTags_ : lstFilterTags_;
  Select(list, {row}, row);
  list->setFocus();
}

// Takes all three tabs into the model and runs Check. Settings and connection are shown again, but
// the tag lists are not. onToolbar ignores the returned result.
bool CustomCollectorConfig::apply() {
  takeConnection();
  takeTagSelection();
  settings_->takeFields();
  const bool applied = model_.Check();
  settings_->showModel();
  showConnection();
  return applied;
}

// Keys other than these four are ignored. Save takes and redraws the same parts as apply but calls
// the model's Save.
void CustomCollectorConfig::onToolbar(const QString& key) {
  if (key == QLatin1String("check")) {
    apply();
  } else if (key == QLatin1String("save")) {
    takeConnection();
    takeTagSelection();
    settings_->takeFields();
    model_.Save();
    settings_->showModel();
    showConnection();
  } else if (key == QLatin1String("help")) {
    if (help_) help_(CustomCollectorConfigModel::HelpTopic(tabs_->currentIndex()));
  } else if (key == QLatin1String("close")) {
    reject();
  }
}

}  // namespace qor
