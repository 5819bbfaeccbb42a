// The writer's header flags, its storage of escaped texts, its calling order, its atomic save and
// its housekeeping.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>

#include "datafile_fixture.h"
#include "foundation/core/payload_codec.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor::testing_datafile {
namespace {

// A function, not a constant: the date type's own constants may not be set up yet at static start-up.
DateTime hour() { return DateTime::of(2026, 12, 9, 14, 0, 0); }

class WriterTest : public DataFileTest {};

// Only the exact string "YES" turns a mode on: "yes", "Yes" and " YES" all count as off.
// Encrypting always sets compressed True as well.
TEST_F(WriterTest, HeaderFlagsFollowTheSettingsExactly) {
  struct Case {
    const char* encrypt;
    const char* compress;
    const char* encrypted;
    const char* compressed;
  } cases[] = {
      {"NO", "NO", "False", "False"},  {"NO", "YES", "False", "True"}, {"YES", "NO", "True", "True"},
      {"YES", "YES", "True", "True"},  {"yes", "NO", "False", "False"}, {"Yes", "yes", "False", "False"},
      {" YES", "NO", "False", "False"},
  };
  for (const Case& c : cases) {
    setMode(c.encrypt, c.compress);
    const QByteArray file = readBytes(write({{"N", "", {{"T", "", {{hour(), QVariant(1.25)}}}}}}));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(file.constData(), size_t(file.size())));
    const pugi::xml_node root = doc.document_element();
    ASSERT_STREQ(root.name(), "qordataxml");
    // The root's children are checked by position: spec, then data, then trace.
    const pugi::xml_node spec = root.first_child();
    EXPECT_STREQ(spec.name(), "spec");
    EXPECT_STREQ(spec.next_sibling().name(), "data");
    EXPECT_STREQ(spec.next_sibling().next_sibling().name(), "trace");
    EXPECT_STREQ(spec.attribute("revision").value(), "3");
    EXPECT_STREQ(spec.attribute("collector").value(), "52904");
    EXPECT_STREQ(spec.attribute("context").value(), "raw");
    EXPECT_STREQ(spec.attribute("encrypted").value(), c.encrypted) << c.encrypt << "/" << c.compress;
    EXPECT_STREQ(spec.attribute("compressed").value(), c.compressed) << c.encrypt << "/" << c.compress;
    EXPECT_STREQ(spec.child_value(), "https://support.example.invalid/instantkb/Article.aspx?id=13154");

    const pugi::xml_node data = root.child("data");
    const QByteArray stored(data.child_value());
    // Three stored shapes are checked: encrypted Base64 text, compressed Base64 text, or plain
    // elements.
    if (QString(c.encrypted) == "True") {
      // Compressed first, then encrypted: decrypting gives the compressed text.
      QByteArray compressedText, plain;
      QString error;
      ASSERT_TRUE(decryptFromBase64(stored, kKey, &compressedText, &error)) << error.toStdString();
      ASSERT_TRUE(decompressFromBase64(compressedText, &plain, &error)) << error.toStdString();
      // Unpacked data begins directly with the first node element, with no declaration or wrapper.
      EXPECT_TRUE(plain.startsWith("<s><s_id>N</s_id>")) << plain.constData();
    } else if (QString(c.compressed) == "True") {
      QByteArray plain;
      QString error;
      ASSERT_TRUE(decompressFromBase64(stored, &plain, &error)) << error.toStdString();
      EXPECT_TRUE(plain.contains("<v>1.25</v>"));
    } else {
      // In plain mode records are real elements, and the x element exists even though it is empty.
      EXPECT_STREQ(data.child("s").child("t").child("r").child_value("v"), "1.25");
      EXPECT_TRUE(data.child("s").child("t").child("r").child("x"));
    }
  }
}

// The writer escapes each text once, then pugixml escapes the ampersand of every entity again. So
// "A&B" becomes "A&amp;B" and is stored as "A&amp;amp;B".
TEST_F(WriterTest, TextsAreEscapedBeforeTheXmlLayerEscapesThemAgain) {
  const QString node = "A&B";
  const QByteArray file = readBytes(write({{node, "<desc>", {{"t'1", "\"d\"", {{hour(), QVariant("x & y")}}}}}}));
  EXPECT_TRUE(file.contains("<s_id>A&amp;amp;B</s_id>")) << file.constData();
  EXPECT_TRUE(file.contains("<s_d>&amp;lt;desc&amp;gt;</s_d>"));
  EXPECT_TRUE(file.contains("<t_id>t&amp;apos;1</t_id>"));
  EXPECT_TRUE(file.contains("<t_d>&amp;quot;d&amp;quot;</t_d>"));
  EXPECT_TRUE(file.contains("<v>x &amp;amp; y</v>"));
  // Escaping works on a copy.
  EXPECT_EQ(node, "A&B");  // the caller's text is untouched
}

// Before CreateFile every call fails. Only the first message is checked before the log is cleared.
TEST_F(WriterTest, OperationsOutOfOrderFailAndLeaveTheDocumentAsItWas) {
  EXPECT_FALSE(writer.WriteSpec("52904"));
  EXPECT_FALSE(writer.BeginWriteData());
  EXPECT_FALSE(writer.WriteTrace());
  EXPECT_FALSE(writer.CloseFile());
  EXPECT_EQ(activity.first(), "ERROR: WriteSpec() no file has been created");
  activity.clear();

  ASSERT_TRUE(writer.CreateFile("order.xml", dir.path()));
  EXPECT_FALSE(writer.BeginWriteData());  // before the header element
  ASSERT_TRUE(writer.WriteSpec("52904"));
  EXPECT_FALSE(writer.WriteSpec("52904"));  // a second spec would make the file unreadable
  ASSERT_TRUE(writer.BeginWriteData());
  EXPECT_FALSE(writer.WriteTagDescription("T", ""));  // no node yet
  EXPECT_FALSE(writer.WriteDataDetails(hour(), 1));    // no tag yet
  ASSERT_TRUE(writer.WriteNodeDescription("N", ""));
  EXPECT_FALSE(writer.WriteDataDetails(hour(), 1));
  ASSERT_TRUE(writer.WriteTagDescription("T", ""));
  ASSERT_TRUE(writer.WriteDataDetails(hour(), 1));
  EXPECT_FALSE(writer.WriteTrace());  // the data is still open
  ASSERT_TRUE(writer.EndWriteData());
  // After EndWriteData no node may be added. Node and tag refusals are both logged under the
  // WriteDataDescription name.
  EXPECT_FALSE(writer.WriteNodeDescription("M", ""));  // the data is closed
  ASSERT_TRUE(writer.WriteTrace());
  ASSERT_TRUE(writer.CloseFile());
  // One message per refused call after CreateFile, in call order. The value refused before any
  // node and the one refused after the node but before a tag give the same text.
  EXPECT_EQ(activity, (QStringList{"ERROR: BeginWriteData() called out of order", "ERROR: WriteSpec() called out of order",
                                   "ERROR: WriteDataDescription() no node has been written before tag 'T'",
                                   "ERROR: WriteDataDetails() no tag has been written before the value",
                                   "ERROR: WriteDataDetails() no tag has been written before the value",
                                   "ERROR: WriteTrace() called out of order",
                                   "ERROR: WriteDataDescription() called out of order"}));
  QordataXMLReader reader(kKey);
  ASSERT_TRUE(reader.InitFile(dir.filePath("order.xml"))) << reader.ErrorText().toStdString();
  // Refused calls leave nothing in the file: only N is listed.
  EXPECT_EQ(reader.nodes(), QStringList{"N"});
}

// The target changes only when CloseFile succeeds on a complete document.
TEST_F(WriterTest, AFileIsReplacedWholeOrNotAtAll) {
  const QString path = write({{"N", "", {{"T", "", {{hour(), QVariant(1)}}}}}});
  const QByteArray first = readBytes(path);

  // An incomplete document never replaces the file.
  ASSERT_TRUE(writer.CreateFile("20261209_14Z.xml", dir.path()));
  writer.WriteSpec("52904");
  writer.BeginWriteData();
  writer.WriteNodeDescription("N", "");
  EXPECT_FALSE(writer.CloseFile());
  // The failure message names the file.
  EXPECT_TRUE(activity.last().startsWith("ERROR: CloseFile() the file '")) << activity.last().toStdString();
  EXPECT_EQ(readBytes(path), first);

  // A complete one replaces it, and leaves nothing else in the folder.
  write({{"N", "", {{"T", "", {{hour(), QVariant(2)}}}}}});
  EXPECT_NE(readBytes(path), first);
  // Only the target remains, so nothing used while writing is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"20261209_14Z.xml"});

  // A folder that cannot be written fails at CloseFile with the reason.
  ASSERT_TRUE(writer.CreateFile("x.xml", dir.filePath("missing")));
  writer.WriteSpec("52904");
  writer.BeginWriteData();
  writer.EndWriteData();
  writer.WriteTrace();
  EXPECT_FALSE(writer.CloseFile());
  EXPECT_TRUE(activity.last().startsWith("ERROR: CloseFile() cannot write '")) << activity.last().toStdString();

  // An empty name, a name leading out of the folder and a blank folder are refused at once.
  EXPECT_FALSE(writer.CreateFile("", dir.path()));
  EXPECT_FALSE(writer.CreateFile("../x.xml", dir.path()));
  EXPECT_FALSE(writer.CreateFile("x.xml", "  "));
}

// Creates the live and historical folders and a text logger at full verbosity. The live folder is
// set with surrounding blanks, so the cleaner must trim it.
class HousekeepingTest : public DataFileTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(dir.path()).mkpath("live"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("historical"));
    logger.setLogPath(dir.filePath("log"));
    logger.setEnabled(true);
    logger.setVerbosity(9);
    QorXMLWriterSettings s = writer.settings();
    s.liveFolder = " " + dir.filePath("live") + " ";
    s.historicalFolder = dir.filePath("historical");
    writer.setSettings(s);
  }

  void makeFile(const QString& folder, const QString& name, int daysOld, int bytes) {
    const QString path = QDir(dir.filePath(folder)).filePath(name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    f.flush();
    // The modification time is set 60 s more than daysOld days before the clock's now, so a file
    // at the limit is clearly past it.
    f.setFileTime(clock.now().addDays(-daysOld).addSeconds(-60).toQDateTime(), QFileDevice::FileModificationTime);
  }

  QStringList files(const QString& folder) const { return QDir(dir.filePath(folder)).entryList(QDir::Files); }

  QStringList logLines() {
    logger.closeLog();
    QStringList lines = QString::fromUtf8(readBytes(lastLog())).split('\n', Qt::SkipEmptyParts);
    // section(" : ", 1) keeps everything after the first " : ", and trimmed drops the trailing CR.
    for (QString& l : lines) l = l.section(" : ", 1).trimmed();  // drop the time stamp and the CR
    return lines;
  }
  QString lastLog() const {
    const QStringList logs = QDir(dir.filePath("log")).entryList(QDir::Files, QDir::Name);
    return logs.isEmpty() ? QString() : QDir(dir.filePath("log")).filePath(logs.last());
  }

  QorLoggerTXT logger{clock, dir.path(), "m52904"};
  // A second writer logging to the text logger, so the housekeeping messages can be read back from
  // the log file.
  QorXMLWriter keeper{&logger, nullptr, clock, kKey, dir.path()};
};

TEST_F(HousekeepingTest, OldFilesGoFromBothFoldersAndTheRunIsLogged) {
  // With the default retention of 90 days, the 91- and 200-day files go: 2048 + 1024 bytes = 3.00
  // kB. The historical file is empty, so 0 kB is freed there.
  keeper.setSettings(writer.settings());
  makeFile("live", "old1.xml", 91, 2048);
  makeFile("live", "old2.xml", 200, 1024);
  makeFile("live", "new.xml", 89, 10);
  makeFile("historical", "old.xml", 95, 0);
  makeFile("historical", "new.xml", 1, 10);
  ASSERT_TRUE(keeper.CleanXML_Dir());
  EXPECT_EQ(files("live"), QStringList{"new.xml"});
  EXPECT_EQ(files("historical"), QStringList{"new.xml"});
  EXPECT_EQ(logLines(), (QStringList{"XML Data Files in '" + dir.filePath("live").toUpper() + "' and '" +
                                         dir.filePath("historical") + "'will be removed after they are older than 90 days.",
                                     "Removed 2 XML data files. Freed 3.00 kB of disk space.",
                                     "Removed 1 XML data files. Freed 0 kB of disk space."}));
}

// The retention is clamped to between 7 and 1000 days: "3" gives 7, while "5000" and "40000" give
// 1000. A non-number or an empty text fails with a type mismatch and removes nothing.
TEST_F(HousekeepingTest, TheRetentionIsClampedAndMustBeANumber) {
  struct Case {
    const char* keep;
    bool ok;
    int days;
  } cases[] = {{"3", true, 7}, {"5000", true, 1000}, {"40000", true, 1000}, {"30", true, 30},
               {"abc", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    clock.advanceSeconds(1);  // a log file of its own per case
    QorXMLWriterSettings s = writer.settings();
    s.keepXmlFilesFor = c.keep;
    keeper.setSettings(s);
    // A file one day under the retention stays. One at the retention plus 60 s is removed.
    makeFile("live", "edge_inside.xml", c.days - 1, 1);
    makeFile("live", "edge_outside.xml", c.days, 1);
    EXPECT_EQ(keeper.CleanXML_Dir(), c.ok) << c.keep;
    if (c.ok) {
      EXPECT_EQ(files("live"), QStringList{"edge_inside.xml"}) << c.keep;
      EXPECT_TRUE(logLines().first().endsWith(QStringLiteral("older than %1 days.").arg(c.days))) << c.keep;
    } else {
      EXPECT_EQ(files("live").size(), 2) << c.keep;
      EXPECT_TRUE(logLines().last().startsWith("ERROR: CleanXML_Dir() Type mismatch")) << c.keep;
    }
    // Leftovers are removed so each case starts with an empty live folder.
    for (const QString& f : files("live")) QFile::remove(QDir(dir.filePath("live")).filePath(f));
  }
}

TEST_F(HousekeepingTest, NothingToRemoveWritesOnlyTheRetentionLineAndABlankFolderIsNeverCleaned) {
  QorXMLWriterSettings s = writer.settings();
  s.liveFolder = "   ";  // must not mean the current folder
  keeper.setSettings(s);
  const QString cwd = QDir::currentPath();
  // The current directory is the live folder here, so treating a blank folder as the current one
  // would delete old.xml.
  QDir::setCurrent(dir.filePath("live"));
  makeFile("live", "old.xml", 400, 1);
  EXPECT_TRUE(keeper.CleanXML_Dir());
  QDir::setCurrent(cwd);
  EXPECT_EQ(files("live"), QStringList{"old.xml"});
  // With nothing removed, only the retention line is logged.
  EXPECT_EQ(logLines().size(), 1);
}

}  // namespace
}  // namespace qor::testing_datafile
