// The INI profile file: one value of one section read and written, every other line kept, names
// compared without regard to case, refused names and values, and failures that leave the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/core/ini_profile.h"

namespace qor {
namespace {

// Each test gets a fresh temporary folder. put and contents work on raw bytes, so line endings and
// leading bytes are compared exactly, and contents gives an empty array when the file cannot be
// opened.
class IniProfileTest : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath(QStringLiteral("m52904.ini")); }
  void put(const QByteArray& bytes) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray contents() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

// A missing file yields no value and no error. The first write creates the file with "\n" endings,
// and later reads match section and key without regard to case and with the key trimmed.
TEST_F(IniProfileTest, AMissingFileHasNoValueAndIsCreatedByTheFirstWrite) {
  IniProfile ini(path());
  QString error;
  EXPECT_FALSE(ini.readString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), &error));
  EXPECT_TRUE(error.isEmpty());
  ASSERT_TRUE(ini.writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("01-31-2024 13:00:00")));
  EXPECT_EQ(contents(), QByteArray("[SETTINGS]\nLASTRUNDATE=01-31-2024 13:00:00\n"));
  EXPECT_EQ(ini.readString(QStringLiteral("settings"), QStringLiteral(" lastrundate ")), QStringLiteral("01-31-2024 13:00:00"));
}

// Only the matched line is rewritten, as KEY=value with the caller's spelling of the key. The
// section header keeps its own spelling, "\r\n" endings are kept, and the same key in another
// section is untouched.
TEST_F(IniProfileTest, ReplacesTheValueWhereItStandsAndKeepsEveryOtherLine) {
  put("; collector state\r\n[Other]\r\nLASTRUNDATE=keep me\r\n\r\n[settings]\r\n  LastRunDate = old \r\nX=1\r\n");
  IniProfile ini(path());
  ASSERT_TRUE(ini.writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("new")));
  EXPECT_EQ(contents(), QByteArray("; collector state\r\n[Other]\r\nLASTRUNDATE=keep me\r\n\r\n[settings]\r\n"
                                   "LASTRUNDATE=new\r\nX=1\r\n"));
  EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("LASTRUNDATE")), QStringLiteral("keep me"));
}

// A new key goes after the section's last entry and before its blank line. A new section is added
// after a blank line, and a last line without a newline gets one.
TEST_F(IniProfileTest, AddsAKeyAtTheEndOfItsSectionAndASectionAtTheEndOfTheFile) {
  put("[SETTINGS]\nA=1\n\n[NEXT]\nB=2");
  IniProfile ini(path());
  ASSERT_TRUE(ini.writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("x")));
  ASSERT_TRUE(ini.writeString(QStringLiteral("NEW"), QStringLiteral("C"), QStringLiteral("3")));
  EXPECT_EQ(contents(), QByteArray("[SETTINGS]\nA=1\nLASTRUNDATE=x\n\n[NEXT]\nB=2\n\n[NEW]\nC=3\n"));
}

// The bytes before the first header survive a write. Commented lines are ignored and quotes are
// stripped with the inner spaces kept. The value starts after the first '=' and is trimmed, the
// first of two equal keys wins, and keys of other sections are not found.
TEST_F(IniProfileTest, ReadsTrimmedUnquotedValuesAndIgnoresCommentsAndOtherSections) {
  put("\xEF\xBB\xBF[A]\nK=from A\n[SETTINGS]\n;LASTRUNDATE=commented\nQ=\"  quoted  \"\nLASTRUNDATE =  v = w  \n"
      "LASTRUNDATE=second\n");
  IniProfile ini(path());
  EXPECT_EQ(ini.readString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE")), QStringLiteral("v = w"));
  EXPECT_EQ(ini.readString(QStringLiteral("SETTINGS"), QStringLiteral("Q")), QStringLiteral("  quoted  "));
  EXPECT_FALSE(ini.readString(QStringLiteral("SETTINGS"), QStringLiteral("K")));
  ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("é")));
  EXPECT_TRUE(contents().startsWith("\xEF\xBB\xBF[A]\nK=\xC3\xA9\n"));
}

// Values containing CR or LF are refused, as are keys that contain '=' or brackets or are blank,
// and sections that contain ']' or are empty. Each refusal sets an error, and the file stays byte
// for byte as it was.
TEST_F(IniProfileTest, RefusesWhatWouldChangeTheFilesStructureAndLeavesTheFile) {
  put("[SETTINGS]\nLASTRUNDATE=kept\n");
  IniProfile ini(path());
  struct Case {
    QString section, key, value;
  };
  const Case cases[] = {
      {QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("a\nB=c")},
      {QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("a\rb")},
      {QStringLiteral("SETTINGS"), QStringLiteral("A=B"), QStringLiteral("x")},
      {QStringLiteral("SETTINGS"), QStringLiteral("[X]"), QStringLiteral("x")},
      {QStringLiteral("SETTINGS"), QStringLiteral(" "), QStringLiteral("x")},
      {QStringLiteral("SET]TINGS"), QStringLiteral("K"), QStringLiteral("x")},
      {QString(), QStringLiteral("K"), QStringLiteral("x")},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(ini.writeString(c.section, c.key, c.value, &error)) << c.section.toStdString() << '/' << c.key.toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_EQ(contents(), QByteArray("[SETTINGS]\nLASTRUNDATE=kept\n"));
}

// A folder at the file's path makes both reads and writes fail with an error. A missing parent
// folder makes the write fail instead of being created.
TEST_F(IniProfileTest, AFileThatCannotBeReadOrReplacedIsReported) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("m52904.ini")));
  IniProfile folder(path());
  QString error;
  EXPECT_FALSE(folder.readString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), &error));
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  EXPECT_FALSE(folder.writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("x"), &error));
  EXPECT_FALSE(error.isEmpty());

  IniProfile missingFolder(dir.filePath(QStringLiteral("absent/m52904.ini")));
  error.clear();
  EXPECT_FALSE(missingFolder.writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), QStringLiteral("x"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace qor
