/*
 * Tests the collector utilities in three groups. Text and path helpers are called statically, time
 * conversions report failures through the activity callback, and folder probes run against the
 * fixture's temporary folder. UtilitiesFixture builds the utilities on the fixture's logger, with
 * an activity list and the temporary folder as program folder. Tests can therefore count activity
 * lines and log messages separately.
 */
#include "foundation/host/common_collector_utilities.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/foundation/log_test_support.h"
#include "tests/foundation/scoped_time_zone.h"

namespace qor {
namespace {

using U = CommonCollectorUtilities;

// utils is declared after activity so its lambda captures a list that already exists.
// folder.path() is the program folder that an empty folder argument falls back to.
struct UtilitiesFixture : test::LoggerFixture {
  QStringList activity;
  CommonCollectorUtilities utils{&logger, [this](const QString& line, int) { activity << line; }, folder.path()};

  // Creates an empty file relative to the temporary folder and returns its full path; the file is
  // closed when the QFile leaves scope.
  QString touch(const QString& relative) {
    QFile file(folder.filePath(relative));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
  }
  QStringList tempFilesIn(const QString& path) const {
    return QDir(path).entryList(QStringList{QStringLiteral("*.tmp")}, QDir::Files);
  }
};

// Each of the five XML special characters is replaced. An existing entity is escaped again rather
// than kept, the argument itself is not changed, and a null string stays null.
TEST(UtilitiesTextTest, XmlEscape) {
  const QString original = QStringLiteral("a&<b>");
  EXPECT_EQ(U::XmlEscape(original), QStringLiteral("a&amp;&lt;b&gt;"));
  EXPECT_EQ(original, QStringLiteral("a&<b>"));
  EXPECT_EQ(U::XmlEscape(QStringLiteral("\"it's\"")), QStringLiteral("&quot;it&apos;s&quot;"));
  EXPECT_EQ(U::XmlEscape(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
  EXPECT_EQ(U::XmlEscape(QString()), QString());
}

TEST(UtilitiesTextTest, PathParts) {
  struct Case {
    const char* path;
    const char* parent;
    const char* fileName;
    const char* withSlash;
  };
  // Each case lists the path, its parent, its file name and the path with a separator. The parent
  // keeps its trailing slash, a path ending in a slash has an empty file name, and an empty path
  // becomes a lone slash.
  for (const Case c : {Case{"/a/b/f.xml", "/a/b/", "f.xml", "/a/b/f.xml/"}, Case{"x", "", "x", "x/"},
                       Case{"", "", "", "/"}, Case{"f.xml", "", "f.xml", "f.xml/"}, Case{"/a", "/", "a", "/a/"},
                       Case{"/a/b/", "/a/b/", "", "/a/b/"}}) {
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(U::ParentFolderPath(path), QString::fromUtf8(c.parent)) << c.path;
    EXPECT_EQ(U::FileNameOf(path), QString::fromUtf8(c.fileName)) << c.path;
    EXPECT_EQ(U::WithTrailingBackslash(path), QString::fromUtf8(c.withSlash)) << c.path;
  }
  // TrimAtNul cuts at the first NUL character, so "user", NUL, "junk" yields "user"; a string
  // without NUL comes back whole.
  EXPECT_EQ(U::TrimAtNul(QStringLiteral("user") + QChar(0) + QStringLiteral("junk")), QStringLiteral("user"));
  EXPECT_EQ(U::TrimAtNul(QStringLiteral("plain")), QStringLiteral("plain"));
}

// In the Central Europe zone, 15:05 local is UTC+1 in March and UTC+2 in July, giving 14:05Z and
// 13:05Z. Year 10000 is rejected with an empty string and exactly one activity line.
TEST(UtilitiesTimeTest, LocalTimeToUtcStamp) {
  test::ScopedTimeZone zone(test::kCentralEurope);
  UtilitiesFixture f;
  EXPECT_EQ(f.utils.LocalTimeToUTC(DateTime::of(2009, 3, 1, 15, 5, 9)), QStringLiteral("2009-03-01T14:05:09Z"));
  EXPECT_EQ(f.utils.LocalTimeToUTC(DateTime::of(2009, 7, 1, 15, 5, 9)), QStringLiteral("2009-07-01T13:05:09Z"));
  EXPECT_TRUE(f.utils.LocalTimeToUTC(DateTime::of(10000, 1, 1)).isEmpty());
  ASSERT_EQ(f.activity.size(), 1);
  EXPECT_TRUE(f.activity[0].startsWith(QStringLiteral("ERROR: LocalTimeToUTC() "))) << f.activity[0].toStdString();
}

// February 2026 has 28 days, so parts for the 29th form no date: the result is empty and exactly
// one activity line is logged.
TEST(UtilitiesTimeTest, SystemTimeRoundTrip) {
  UtilitiesFixture f;
  const DateTime when = DateTime::of(2026, 2, 28, 23, 59, 58);
  const SystemTime parts = U::DateToSystemTime(when);
  EXPECT_EQ(parts, (SystemTime{2026, 2, 28, 23, 59, 58}));
  EXPECT_EQ(f.utils.SystemTimeToDate(parts), when);
  EXPECT_FALSE(f.utils.SystemTimeToDate(SystemTime{2026, 2, 29, 0, 0, 0}).has_value());
  ASSERT_EQ(f.activity.size(), 1);
  EXPECT_TRUE(f.activity[0].startsWith(QStringLiteral("ERROR: SystemTimeToDate() ")));
}

// The taken numbers 1 and 2 are skipped, giving 3.tmp. A trailing slash on the folder gives no
// doubled separator.
TEST(UtilitiesFolderTest, MakeTempFileNameSkipsTakenNames) {
  UtilitiesFixture f;
  f.touch(QStringLiteral("1.tmp"));
  f.touch(QStringLiteral("2.tmp"));
  EXPECT_EQ(f.utils.MakeTempFileName(f.folder.path()), f.folder.path() + QStringLiteral("/3.tmp"));
  EXPECT_EQ(f.utils.MakeTempFileName(f.folder.path() + QStringLiteral("/")), f.folder.path() + QStringLiteral("/3.tmp"));
  EXPECT_EQ(f.utils.MakeTempFileName(QString()), f.folder.path() + QStringLiteral("/3.tmp"))
      << "an empty folder means the program folder";
}

// IsFilehWritable expects a folder. Blank and whitespace paths, a plain file and a missing path
// each return false with one log message, while the folder itself returns true and logs nothing.
// Only the messages added during each call are compared.
TEST(UtilitiesFolderTest, IsFilehWritable) {
  UtilitiesFixture f;
  const QString file = f.touch(QStringLiteral("plain.txt"));
  const QString missing = f.folder.filePath(QStringLiteral("missing"));
  struct Case {
    QString path;
    bool writable;
    QString logged;  // empty: nothing logged
  };
  const Case cases[] = {
      {QStringLiteral("   "), false, QStringLiteral("ERROR: Path must not be blank")},
      {QString(), false, QStringLiteral("ERROR: Path must not be blank")},
      {file, false, QStringLiteral("ERROR: Path ") + file + QStringLiteral(" does not exist")},
      {missing, false, QStringLiteral("ERROR: Path ") + missing + QStringLiteral(" does not exist")},
      {f.folder.path(), true, QString()},
  };
  for (const Case& c : cases) {
    const int before = f.messages().size();
    EXPECT_EQ(f.utils.IsFilehWritable(c.path), c.writable) << c.path.toStdString();
    const QStringList after = f.messages().mid(before);
    EXPECT_EQ(after, c.logged.isEmpty() ? QStringList{} : QStringList{c.logged}) << c.path.toStdString();
  }
  EXPECT_TRUE(f.tempFilesIn(f.folder.path()).isEmpty()) << "the probe file is removed again";
}

// FolderExists and IsFolder reject a plain file and a path below one. CanCreateFileIn is true for
// the existing folder and false for a missing one.
TEST(UtilitiesFolderTest, FolderChecks) {
  UtilitiesFixture f;
  const QString file = f.touch(QStringLiteral("plain.txt"));
  EXPECT_TRUE(f.utils.FolderExists(f.folder.path()));
  EXPECT_FALSE(f.utils.FolderExists(file));
  EXPECT_FALSE(f.utils.FolderExists(file + QStringLiteral("/below")));
  EXPECT_TRUE(U::IsFolder(f.folder.path()));
  EXPECT_FALSE(U::IsFolder(file));
  EXPECT_FALSE(U::IsFolder(QString()));
  EXPECT_TRUE(f.utils.CanCreateFileIn(f.folder.path()));
  EXPECT_FALSE(f.utils.CanCreateFileIn(f.folder.filePath(QStringLiteral("missing"))));
  EXPECT_TRUE(f.tempFilesIn(f.folder.path()).isEmpty());
}

// Only the file name is returned. The test expects m30871.xml although m52904.xml was made first.
// Patterns whose name or extension is a bare star return nothing, and so does a folder path.
TEST(UtilitiesFolderTest, FindFirstFileMatching) {
  UtilitiesFixture f;
  f.touch(QStringLiteral("m52904.xml"));
  f.touch(QStringLiteral("m30871.xml"));
  f.touch(QStringLiteral("notes.txt"));
  const QString dir = f.folder.path() + QStringLiteral("/");
  EXPECT_EQ(U::FindFirstFileMatching(dir + QStringLiteral("m*.xml")), QStringLiteral("m30871.xml"));
  EXPECT_EQ(U::FindFirstFileMatching(dir + QStringLiteral("notes.txt")), QStringLiteral("notes.txt"));
  EXPECT_EQ(U::FindFirstFileMatching(dir + QStringLiteral("q*.xml")), QString());
  EXPECT_EQ(U::FindFirstFileMatching(dir + QStringLiteral("*.xml")), QString()) << "bare * as name";
  EXPECT_EQ(U::FindFirstFileMatching(dir + QStringLiteral("m*.*")), QString()) << "bare * as extension";
  EXPECT_EQ(U::FindFirstFileMatching(f.folder.path()), QString()) << "a folder widens to *.*";
}

}  // namespace
}  // namespace qor
