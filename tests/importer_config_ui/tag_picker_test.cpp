// The collector configuration window's "Select Tags" tab over an embedded datalog: the configured
// list always sorted, the limit of 2000 tags with its one message, and applying in sorted order.
#include <gtest/gtest.h>

#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QStringListModel>

#include "common/collector_config_keys.h"
#include "common/collector_settings/collector_settings_context.h"
#include "common/ui/custom_collector_config.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "foundation/host/common_collector_utilities.h"
#include "tests/importer_config_ui/window_test_support.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

// Puts the M52904 section and a backslash in front of a key name, matching the literal keys read
// back in the assertions.
QString Key(const QString& name) { return QStringLiteral("M52904\\") + name; }

class TagPicker : public DialogsFixture {
 protected:
  // The context is built from utilities, so utilities has to be initialised first; the declaration
  // order of the two members guarantees that.
  TagPicker()
      : utilities(&program.log(), program.activity().line(), dir.path()),
        context{program.config(), program.msgBox(), utilities, dir.path(), QStringLiteral("30871"), nullptr} {}

  // An embedded datalog with the float tags F0001.. and the text tags given.
  void MakeDatalog(int floatTags, const QStringList& textTags = {}) {
    const QString folder = dir.filePath(QStringLiteral("datalog"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Creates the SQLite datalog file from the source tree's deploy folder, so TagTable and
    // StringTable exist before the inserts.
    db::DatalogProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
    ASSERT_TRUE(provisioner.createSqliteDatalog(folder + QStringLiteral("/RSLinx.sqlite")))
        << provisioner.lastError().text().toStdString();
    // The data source is the folder, not the file; the catalog RSLinx is the same name as the file
    // created above.
    db::Connection c(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx").arg(folder));
    ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
    // All inserts are committed together by the single commit after the loops.
    ASSERT_TRUE(c.beginTransaction());
    int index = 1;
    // Float tag names are F followed by the number padded to four digits, so 2500 tags give F0001
    // to F2500.
    for (int i = 1; i <= floatTags; ++i)
      ASSERT_TRUE(c.execute(QStringLiteral("insert into TagTable (TagIndex, TagName) values (?, ?)"),
                            {index++, QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'))}));
    for (const QString& name : textTags) {
      // Text tags continue the same running index, so after two float tags the first text tag gets
      // index 3. Its StringTable row reuses that index because index++ only comes in the second
      // insert.
      ASSERT_TRUE(c.execute(QStringLiteral("insert into TagTable (TagIndex, TagName) values (?, ?)"), {index, name}));
      ASSERT_TRUE(c.execute(QStringLiteral("insert into StringTable (DateAndTime, Millitm, TagIndex, Val, Status, Marker) "
                                           "values ('2026-03-05 07:00:00', 0, ?, 'ON', ' ', ' ')"),
                            {index++}));
    }
    ASSERT_TRUE(c.commit());
    program.config().setItem(Key(QStringLiteral("CSR_CONNECTION_PROVIDER")), QStringLiteral("SQLite"));
    program.config().setItem(Key(QStringLiteral("CSR_CONNECTION_DATASOURCE")), folder);
    program.config().setItem(Key(QStringLiteral("CSR_CONNECTION_CATALOG")), QStringLiteral("RSLinx"));
    // Writable folders, so applying the general tab asks nothing.
    for (const char* key : {CollectorKeys::kXmlLiveFilePath, CollectorKeys::kXmlHistoricalFilePath})
      program.config().setItem(QString::fromLatin1(key), dir.path());
  }

  static QStringList Rows(QListView* list) {
    // Assumes the view's model is a QStringListModel and returns its whole list in display order.
    return qobject_cast<QStringListModel*>(list->model())->stringList();
  }
  static void SelectRows(QListView* list, const QList<int>& rows) {
    // Clears first, so only the rows given end up selected.
    list->selectionModel()->clearSelection();
    for (int row : rows)
      list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
  }

  CommonCollectorUtilities utilities;
  CollectorSettingsContext context;
};

TEST_F(TagPicker, TheConfiguredListIsSortedWhateverTheOrderOfAdding) {
  MakeDatalog(2, {QStringLiteral("alpha"), QStringLiteral("Beta")});
  program.config().setItem(Key(QStringLiteral("TAGCOUNT")), QStringLiteral("2"));
  // The stored list has the StringTable tag first; the window has to show it sorted, with the
  // FloatTable tag ahead of it.
  program.config().setItem(Key(QStringLiteral("TAG1")), QStringLiteral("[StringTable].zz"));
  program.config().setItem(Key(QStringLiteral("TAG2")), QStringLiteral("[FloatTable].yy"));
  CustomCollectorConfig window(context, QStringLiteral("Collector Configuration Settings"), {});
  window.show();
  auto* all = window.findChild<QListView*>(QStringLiteral("lstAllTags"));
  auto* configured = window.findChild<QListView*>(QStringLiteral("lstFilterTags"));
  ASSERT_TRUE(all && configured);
  EXPECT_EQ(Rows(configured), (QStringList{QStringLiteral("[FloatTable].yy"), QStringLiteral("[StringTable].zz")}));
  const QStringList available = Rows(all);
  // Four available tags: the float tags F0001 and F0002 plus the two text tags.
  ASSERT_EQ(available.size(), 4);
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblAllTags"))->text(), QStringLiteral("All Available Tags (4)"));

  // A text tag first, then a float tag: the float tag stands first.
  SelectRows(all, {static_cast<int>(available.indexOf(QStringLiteral("[StringTable].alpha")))});
  Click(&window, QStringLiteral("btnAddTag"));
  SelectRows(all, {static_cast<int>(available.indexOf(QStringLiteral("[FloatTable].F0002")))});
  Click(&window, QStringLiteral("btnAddTag"));
  EXPECT_EQ(Rows(configured), (QStringList{QStringLiteral("[FloatTable].F0002"), QStringLiteral("[FloatTable].yy"),
                                           QStringLiteral("[StringTable].alpha"), QStringLiteral("[StringTable].zz")}));
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblFilterTags"))->text(), QStringLiteral("Filter Tag List (4)"));

  // "<" removes the selected lines; applying stores the list in its order.
  SelectRows(configured, {1});
  Click(&window, QStringLiteral("Command1"));
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(item("M52904\\TAGCOUNT"), QStringLiteral("3"));
  EXPECT_EQ(item("M52904\\TAG1"), QStringLiteral("[FloatTable].F0002"));
  EXPECT_EQ(item("M52904\\TAG2"), QStringLiteral("[StringTable].alpha"));
  EXPECT_EQ(item("M52904\\TAG3"), QStringLiteral("[StringTable].zz"));
  EXPECT_EQ(item("M52904\\TAG4"), QString());
  // With writable XML folders, applying raises no box; if one does appear, the streamed text lists
  // its prompts.
  EXPECT_TRUE(presenter.boxes.isEmpty()) << presenter.prompts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TagPicker, AddingAllStopsAt2000WithOneMessage) {
  // 2500 tags is 500 over the 2000 limit, so Add All stops at 2000 and shows one message, not one
  // for each refused tag.
  MakeDatalog(2500);
  program.config().setItem(Key(QStringLiteral("TAGCOUNT")), QStringLiteral("0"));
  CustomCollectorConfig window(context, QStringLiteral("Collector Configuration Settings"), {});
  window.show();
  auto* configured = window.findChild<QListView*>(QStringLiteral("lstFilterTags"));
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblAllTags"))->text(),
            QStringLiteral("All Available Tags (2500)"));
  Click(&window, QStringLiteral("btnAddAll"));
  EXPECT_EQ(Rows(configured).size(), 2000);
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblFilterTags"))->text(),
            QStringLiteral("Filter Tag List (2000)"));
  EXPECT_EQ(presenter.boxes,
            (QList<ShownBox>{{QStringLiteral("You have reached the maximum allowed tags to export.\r\n"
                                             "You can export up to 2000 tags."),
                              MsgBox::kExclamation, QString()}}));
  // The same refusal is also written as a warning line to the activity list.
  EXPECT_TRUE(activityList.lines.contains(QStringLiteral("WARNING: Attempted to exceed the maximum allowed tag count of 2000")));

  // Full: ">" adds nothing more and says so again.
  auto* all = window.findChild<QListView*>(QStringLiteral("lstAllTags"));
  // With the list already full, adding any further tag changes nothing and shows the same box a
  // second time.
  SelectRows(all, {2400});
  Click(&window, QStringLiteral("btnAddTag"));
  EXPECT_EQ(Rows(configured).size(), 2000);
  EXPECT_EQ(presenter.boxes.size(), 2);

  Click(&window, QStringLiteral("btnRemoveAll"));
  EXPECT_TRUE(Rows(configured).isEmpty());
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblFilterTags"))->text(), QStringLiteral("Filter Tag List (0)"));
}

TEST_F(TagPicker, SearchSelectsTheNextMatchingLine) {
  MakeDatalog(30);
  CustomCollectorConfig window(context, QStringLiteral("Collector Configuration Settings"), {});
  window.show();
  auto* all = window.findChild<QListView*>(QStringLiteral("lstAllTags"));
  // Matching ignores case: "f002" is not inside F0001 to F0019, so the first hit is F0020, whose
  // name begins "F002".
  Type(&window, QStringLiteral("txtSearchAll"), QStringLiteral("f002"));
  Click(&window, QStringLiteral("btnSearchAll"));
  ASSERT_EQ(all->selectionModel()->selectedRows().size(), 1);
  const int first = all->selectionModel()->selectedRows().first().row();
  EXPECT_EQ(Rows(all)[first], QStringLiteral("[FloatTable].F0020"));
  // Pressing again continues after the current selection, so it moves on to F0021.
  Click(&window, QStringLiteral("btnSearchAll"));
  EXPECT_EQ(Rows(all)[all->selectionModel()->selectedRows().first().row()], QStringLiteral("[FloatTable].F0021"));
}

TEST_F(TagPicker, AnUnreachableDatalogLeavesTheAvailableListEmpty) {
  program.config().setItem(Key(QStringLiteral("CSR_CONNECTION_PROVIDER")), QStringLiteral("SQLite"));
  // The data source folder does not exist, so the available list stays empty and its label shows a
  // count of 0.
  program.config().setItem(Key(QStringLiteral("CSR_CONNECTION_DATASOURCE")), dir.filePath(QStringLiteral("nowhere")));
  CustomCollectorConfig window(context, QStringLiteral("Collector Configuration Settings"), {});
  window.show();
  EXPECT_TRUE(Rows(window.findChild<QListView*>(QStringLiteral("lstAllTags"))).isEmpty());
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblAllTags"))->text(), QStringLiteral("All Available Tags (0)"));
  // This window is built for the importer and carries no "save" action.
  EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("save")), nullptr) << "the importer's window has no save button";
}

}  // namespace
}  // namespace qor::test
