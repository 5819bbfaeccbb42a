// The "Select Tags" tab: the configured list sorted ignoring case, adding and removing, the limit
// of 2000 tags, the search, and the TAG keys written on apply.
#include "common/collector_settings/tag_selection_model.h"
#include "tests/common/collector_settings_fixture.h"

namespace qor {
namespace {

class TagSelection : public test::CollectorSettingsFixture {
 protected:
  // TAG keys are numbered from 1, matching the positions ApplyTags writes.
  QString tagKey(int n) const { return QStringLiteral("M52904\\TAG%1").arg(n); }
  // Writes the count first, then TAG1..TAGn in the given order, as a stored configuration holds
  // them.
  void storeTags(const QStringList& tags) {
    set(QStringLiteral("M52904\\TAGCOUNT"), QString::number(tags.size()));
    for (int i = 0; i < tags.size(); ++i) set(tagKey(i + 1), tags[i]);
  }
  // Four-digit zero padding makes text order match number order (T0000, T0001 ... T2499 for 2500
  // tags), so the sorted list keeps them in creation order.
  static QStringList numberedTags(int count) {
    QStringList keys;
    for (int i = 0; i < count; ++i) keys << QStringLiteral("[FloatTable].T%1").arg(i, 4, 10, QLatin1Char('0'));
    return keys;
  }
  // The box text uses a CR LF line break; limitLine is the line the activity log receives.
  const QString limitMessage = QStringLiteral(
      "You have reached the maximum allowed tags to export.\r\nYou can export up to 2000 tags.");
  const QString limitLine = QStringLiteral("WARNING: Attempted to exceed the maximum allowed tag count of 2000");

  TagSelectionModel model{context};
};

TEST_F(TagSelection, TheConfiguredListIsSortedIgnoringCaseAndAppliedInThatOrder) {
  ASSERT_TRUE(model.LoadConfiguredTags());
  // appendAllTags fills the available list, and setSelectedAll selects rows of it by index before
  // AddSelected moves them.
  model.appendAllTags({QStringLiteral("[StringTable].A"), QStringLiteral("[FloatTable].b"),
                       QStringLiteral("[FloatTable].B"), QStringLiteral("[floattable].C")});
  model.setSelectedAll({0});
  ASSERT_TRUE(model.AddSelected());
  model.setSelectedAll({1, 3});
  ASSERT_TRUE(model.AddSelected());
  // Sorting ignores case, so "[floattable].C" sits between "[FloatTable].b" and "[StringTable].A".
  EXPECT_EQ(model.filterTags(), (QStringList{QStringLiteral("[FloatTable].b"), QStringLiteral("[floattable].C"),
                                             QStringLiteral("[StringTable].A")}));
  // A key equal but for case is another tag: it is added, after the one already there.
  model.setSelectedAll({2});
  ASSERT_TRUE(model.AddSelected());
  // Keys equal but for case keep their order of arrival: "b" was added before "B".
  EXPECT_EQ(model.filterTags().mid(0, 2), (QStringList{QStringLiteral("[FloatTable].b"), QStringLiteral("[FloatTable].B")}));
  EXPECT_EQ(model.filterTagsLabel(), QStringLiteral("Filter Tag List (4)"));
  EXPECT_EQ(model.allTagsLabel(), QStringLiteral("All Available Tags (4)"));

  // ApplyTags writes TAGCOUNT and the keys from TAG1 on in the displayed order.
  model.ApplyTags();
  EXPECT_EQ(item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("4"));
  EXPECT_EQ(item(tagKey(1)), QStringLiteral("[FloatTable].b"));
  EXPECT_EQ(item(tagKey(2)), QStringLiteral("[FloatTable].B"));
  EXPECT_EQ(item(tagKey(3)), QStringLiteral("[floattable].C"));
  EXPECT_EQ(item(tagKey(4)), QStringLiteral("[StringTable].A"));
}

TEST_F(TagSelection, LoadingSortsTheStoredTagsAndKeepsEmptyEntries) {
  // The empty second entry is kept and sorts first; TAG4 lies beyond TAGCOUNT 3 and is not read.
  storeTags({QStringLiteral("[StringTable].A"), QString(), QStringLiteral("[FloatTable].B")});
  set(tagKey(4), QStringLiteral("[FloatTable].beyond the count"));
  ASSERT_TRUE(model.LoadConfiguredTags());
  EXPECT_EQ(model.filterTags(),
            (QStringList{QString(), QStringLiteral("[FloatTable].B"), QStringLiteral("[StringTable].A")}));
}

TEST_F(TagSelection, ApplyWritesTheCountAndEmptiesTheLaterKeys) {
  storeTags(numberedTags(10));
  ASSERT_TRUE(model.LoadConfiguredTags());
  // Removing rows 0 and 4..9 of T0000..T0009 leaves T0001, T0002 and T0003.
  model.setSelectedFilter({0, 4, 5, 6, 7, 8, 9});
  model.RemoveSelected();
  ASSERT_EQ(model.filterTags().size(), 3);
  model.ApplyTags();
  EXPECT_EQ(item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("3"));
  EXPECT_EQ(item(tagKey(1)), QStringLiteral("[FloatTable].T0001"));
  EXPECT_EQ(item(tagKey(2)), QStringLiteral("[FloatTable].T0002"));
  EXPECT_EQ(item(tagKey(3)), QStringLiteral("[FloatTable].T0003"));
  // Every key after the new count, up to the limit of 2000, is emptied, so no tag from the longer
  // list stays stored.
  for (int n = 4; n <= 2000; ++n) ASSERT_EQ(item(tagKey(n)), QString()) << n;
}

TEST_F(TagSelection, AddingSkipsConfiguredKeysAndRemovingWorksOnTheSelection) {
  storeTags({QStringLiteral("[FloatTable].A")});
  ASSERT_TRUE(model.LoadConfiguredTags());
  model.appendAllTags({QStringLiteral("[FloatTable].A"), QStringLiteral("[FloatTable].B"), QStringLiteral("[FloatTable].C")});
  // AddAll skips keys already in the list, so the second call adds nothing, and both calls still
  // succeed.
  ASSERT_TRUE(model.AddAll());
  ASSERT_TRUE(model.AddAll());
  EXPECT_EQ(model.filterTags().size(), 3);
  model.setSelectedFilter({2, 0, 7});  // a row that does not exist is dropped
  model.RemoveSelected();
  EXPECT_EQ(model.filterTags(), QStringList{QStringLiteral("[FloatTable].B")});
  model.RemoveAll();
  EXPECT_TRUE(model.filterTags().isEmpty());
  EXPECT_EQ(model.filterTagsLabel(), QStringLiteral("Filter Tag List (0)"));
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(TagSelection, AddAllStopsAt2000WithOneMessage) {
  ASSERT_TRUE(model.LoadConfiguredTags());
  model.appendAllTags(numberedTags(2500));
  // Of T0000..T2499 only the first 2000 fit, ending at T1999. AddAll returns false, shows one box
  // and logs one line, however many keys are left over.
  EXPECT_FALSE(model.AddAll());
  EXPECT_EQ(model.filterTags().size(), 2000);
  EXPECT_EQ(model.filterTags().last(), QStringLiteral("[FloatTable].T1999"));
  EXPECT_EQ(presenter.boxes,
            (QList<test::ShownBox>{{limitMessage, MsgBox::kOkOnly | MsgBox::kExclamation, QString()}}));
  EXPECT_EQ(activity, QStringList{limitLine});

  // A full list still takes nothing through ">", but a key already there asks nothing.
  presenter.boxes.clear();
  model.setSelectedAll({0});
  // Row 0 is T0000, already in the list, so nothing is added and nothing is asked; row 2400 is new
  // and is refused with the limit message.
  EXPECT_TRUE(model.AddSelected());
  EXPECT_TRUE(presenter.boxes.isEmpty());
  model.setSelectedAll({2400});
  EXPECT_FALSE(model.AddSelected());
  EXPECT_EQ(presenter.prompts(), QStringList{limitMessage});
  EXPECT_EQ(model.filterTags().size(), 2000);

  model.ApplyTags();
  EXPECT_EQ(item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("2000"));
  EXPECT_EQ(item(tagKey(2000)), QStringLiteral("[FloatTable].T1999"));
}

TEST_F(TagSelection, AStoredCountAbove2000LoadsTheFirst2000) {
  storeTags(numberedTags(2000));
  set(QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("2500"));
  ASSERT_TRUE(model.LoadConfiguredTags());
  EXPECT_EQ(model.filterTags().size(), 2000);
}

TEST_F(TagSelection, ACountThatIsNoNumberLeavesTheStoredTagsAloneUntilTheListIsEdited) {
  storeTags({QStringLiteral("[FloatTable].A"), QStringLiteral("[FloatTable].B")});
  set(QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("two"));
  // A non-numeric TAGCOUNT makes the load fail with an empty list, and applying that untouched
  // list writes nothing, so the stored count and tags survive.
  EXPECT_FALSE(model.LoadConfiguredTags());
  EXPECT_TRUE(model.filterTags().isEmpty());
  model.ApplyTags();
  EXPECT_EQ(item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("two"));
  EXPECT_EQ(item(tagKey(2)), QStringLiteral("[FloatTable].B"));

  // A list the user has built is theirs to apply.
  model.appendAllTags({QStringLiteral("[FloatTable].C")});
  // Once the user has added tags, ApplyTags replaces the stored set: count 1, TAG1 written and
  // TAG2 emptied.
  ASSERT_TRUE(model.AddAll());
  model.ApplyTags();
  EXPECT_EQ(item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("1"));
  EXPECT_EQ(item(tagKey(1)), QStringLiteral("[FloatTable].C"));
  EXPECT_EQ(item(tagKey(2)), QString());
}

TEST_F(TagSelection, FindItemWrapsToTheTopOnlyFromTheThirdLineOn) {
  const QStringList list{QStringLiteral("[FloatTable].Level1"), QStringLiteral("[FloatTable].Flow"),
                         QStringLiteral("[FloatTable].Temp"), QStringLiteral("[StringTable].LEVEL_STATE")};
  struct Case {
    int start;
    QString text;
    int found;
  };
  // Matching ignores case and looks for the text anywhere in the line. From index 1 "level" finds
  // row 3, and from past the end it wraps to row 0. From index 1 "level1" is not found because row
  // 0 is not searched, while from index 2 the search wraps and finds it.
  const Case cases[] = {
      {0, QStringLiteral("level"), 0}, {1, QStringLiteral("level"), 3}, {4, QStringLiteral("level"), 0},
      {4, QStringLiteral("flow"), 1},  {1, QStringLiteral("nothing"), -1},
      // From the second line nothing before it is searched.
      {1, QStringLiteral("level1"), -1}, {2, QStringLiteral("level1"), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TagSelectionModel::FindItem(list, c.text, c.start), c.found) << c.start << " " << c.text.toStdString();
  }
}

TEST_F(TagSelection, SearchSelectsTheNextMatchAfterTheCurrentLine) {
  model.appendAllTags({QStringLiteral("[FloatTable].Level1"), QStringLiteral("[FloatTable].Flow"),
                       QStringLiteral("[FloatTable].Level2")});
  // With no current line the first search finds row 0. Each later search starts after the current
  // line and makes its match the current line and the only selected row.
  EXPECT_EQ(model.SearchAll(QStringLiteral("LEVEL")), 0);
  EXPECT_EQ(model.SearchAll(QStringLiteral("LEVEL")), 2);
  EXPECT_EQ(model.selectedAll(), QList<int>{2});
  EXPECT_EQ(model.currentAll(), 2);
  // Starting after the last line (index 3): wraps to the top.
  EXPECT_EQ(model.SearchAll(QStringLiteral("LEVEL")), 0);
  // A search with no match returns -1 and leaves the current line and the selection as they were.
  EXPECT_EQ(model.SearchAll(QStringLiteral("pressure")), -1);
  EXPECT_EQ(model.currentAll(), 0);
  EXPECT_EQ(model.selectedAll(), QList<int>{0});
}

}  // namespace
}  // namespace qor
