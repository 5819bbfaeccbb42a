/*
 * Exercises QorConfiguration against a real file in a temporary folder and checks both the bytes
 * on disk and the lines the logger captured. Each test builds instances through make(), which
 * attaches the fixture's logger, sets a padded path and declares five keys with defaults. It then
 * drives ReadConfig, setItem and SaveConfig in the order a program would. Instances in one test
 * share one file path, so a later instance reads what an earlier one saved. Helpers build minimal
 * documents in the file's outer shape, read and write raw bytes, and check the five-line block
 * logged when the XML layer fails.
 */
#include "foundation/config/qor_configuration.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "tests/config/expect_qor_error.h"
#include "tests/foundation/log_test_support.h"

namespace qor {
namespace {

// Encryption key given to every instance that make() builds; tests check it never appears in the
// saved file or in the log file.
const QString kKey = QStringLiteral("k3Y!t3xt#9");
// Separator line the configuration logs around a failure block and around the settings dump.
const QString kBanner = QStringLiteral(">>>--------------------------------------------------------------");
// Keys use a backslash between segments, and each segment becomes a nested element, so
// OPTIONS\LOG_VERBOSITY is written as a LOG_VERBOSITY element inside OPTIONS.
const QString kVerbosity = QStringLiteral("OPTIONS\\LOG_VERBOSITY");
const QString kKeepLogs = QStringLiteral("OPTIONS\\KEEP_LOGS_FOR");
const QString kCsrPassword = QStringLiteral("M52904\\CSR_CONNECTION_PASSWORD");
const QString kCacheEnabled = QStringLiteral("SOURCE\\CACHE\\ENABLED");
const QString kDataPath = QStringLiteral("M30871\\PATH");

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On a failed open the ASSERT only returns from this helper; the calling test keeps running, and
// the failure shows up again as later mismatches.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Wraps data in the root, spec and data elements the reader expects, with placeholder spec text.
// For example, configFile("<A/>") gives <qorconfigurationxml><spec version="1"
// encrypted="False">x</spec><data><A/></data></qorconfigurationxml>.
QByteArray configFile(const QByteArray& data, const QByteArray& specAttributes = "version=\"1\" encrypted=\"False\"") {
  return "<?xml version=\"1.0\"?><qorconfigurationxml><spec " + specAttributes + ">x</spec><data>" + data +
         "</data></qorconfigurationxml>";
}

class ConfigurationTest : public ::testing::Test {
 protected:
  // Highest verbosity, so every message the configuration writes reaches messages() and logged().
  void SetUp() override { env.logger.setVerbosity(9); }

  // The same path for every instance in a test, which lets a second instance read what the first
  // saved.
  QString path() const { return env.folder.filePath(QStringLiteral("m30871.xml")); }

  // A configuration as a program sets it up: logger, path, every key declared.
  std::unique_ptr<QorConfiguration> make(const QString& key = kKey) {
    auto config = std::make_unique<QorConfiguration>(key);
    config->setLogHandler(&env.logger);
    // Blanks around the path are deliberate; the missing-file test checks that path() comes back
    // trimmed.
    config->setPath(QStringLiteral("  ") + path() + QStringLiteral(" "));
    config->DefineTree(kVerbosity, QStringLiteral("0"));
    config->DefineTree(kKeepLogs, QStringLiteral("30"));
    // Empty default, which a saved file holds as an element with no content.
    config->DefineTree(kCsrPassword, QString());
    config->DefineTree(kCacheEnabled, QStringLiteral("TRUE"));
    config->DefineTree(kDataPath, QStringLiteral("/data/live"));
    return config;
  }

  QStringList messages() const { return env.messages(); }
  // Matches a whole logged line exactly, not a substring.
  bool logged(const QString& line) const { return messages().contains(line); }

  // The five-line block of a failed load or save, headed by what.
  void expectXmlFailureBlock(const QString& what) const {
    const QStringList lines = messages();
    // indexOf finds the first matching line, so when a test logs several failures, the first block
    // is the one checked.
    const qsizetype at = lines.indexOf(what);
    // The heading must have a line above it for the opening banner and three lines below it for
    // the details and the closing banner.
    ASSERT_GE(at, 1) << what.toStdString();
    ASSERT_LT(at + 3, lines.size());
    EXPECT_EQ(lines[at - 1], kBanner);
    EXPECT_EQ(lines[at + 1], QStringLiteral("    Details:"));
    EXPECT_FALSE(lines[at + 2].trimmed().isEmpty()) << "the XML layer's own error text";
    EXPECT_EQ(lines[at + 3], kBanner);
  }

  // Owns the temporary folder and the capturing logger; every instance made in one test shares
  // both.
  test::LoggerFixture env;
};

// Values that must come back exactly: markup characters, blanks, line ends, non-ASCII text, the empty value.
const QList<QPair<QString, QString>> kValues = {
    {kVerbosity, QStringLiteral("  ")},
    {kKeepLogs, QStringLiteral(" a<b>&c\"d'e \r\n\tline 2")},
    {kCsrPassword, QString()},
    {kCacheEnabled, QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC")},
    {kDataPath, QStringLiteral("/srv/qor/live data")},
};

// Runs the round trip twice, plain and then encrypted. Each pass deletes the file at its end, so
// both passes start with no file and the first ReadConfig creates one from the defaults.
TEST_F(ConfigurationTest, ASecondInstanceReadsWhatTheFirstWrotePlainAndEncrypted) {
  for (const bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt ? "encrypted" : "plain");
    auto writer = make();
    ASSERT_TRUE(writer->ReadConfig());
    for (const auto& [key, value] : kValues) writer->setItem(key, value);
    writer->setEncryptData(encrypt);
    ASSERT_TRUE(writer->SaveConfig());

    const QByteArray file = readBytes(path());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(file.constData(), static_cast<size_t>(file.size())));
    const pugi::xml_node spec = doc.child("qorconfigurationxml").child("spec");
    EXPECT_STREQ(spec.attribute("version").value(), "1");
    EXPECT_STREQ(spec.attribute("encrypted").value(), encrypt ? "True" : "False");
    EXPECT_STREQ(spec.child_value(), "https://support.example.invalid/instantkb/article.aspx?id=10770");
    const pugi::xml_node data = doc.child("qorconfigurationxml").child("data");
    if (encrypt) {
      // When encrypted, data holds only the encoded text and has no element child.
      EXPECT_FALSE(data.first_child().type() == pugi::node_element) << "only the encrypted text";
      EXPECT_FALSE(file.contains("/srv/qor/live data"));
    } else {
      EXPECT_STREQ(data.child("M30871").child_value("PATH"), "/srv/qor/live data");
      // An element saved with an empty value has no child node, so first_child() is a null node
      // and converts to false.
      EXPECT_FALSE(data.child("M52904").child("CSR_CONNECTION_PASSWORD").first_child()) << "empty value, no content";
      // Elements come in the store's enumeration order.
      QStringList optionsInFile;
      for (pugi::xml_node child : data.child("OPTIONS").children()) {
        optionsInFile << QStringLiteral("OPTIONS\\") + QString::fromUtf8(child.name());
      }
      // The C++ literal holds four backslashes, so the pattern holds an escaped backslash and
      // keeps only keys that start with OPTIONS followed by a backslash.
      QStringList optionsInStore = writer->Keys().filter(QRegularExpression(QStringLiteral("^OPTIONS\\\\")));
      EXPECT_EQ(optionsInFile, optionsInStore);
    }
    EXPECT_FALSE(file.contains(kKey.toUtf8())) << "the key never reaches the file";

    auto reader = make();
    // The flag is set first so that the check after the read shows that a successful ReadConfig
    // clears it.
    reader->setChangeWasMade(true);
    ASSERT_TRUE(reader->ReadConfig());
    EXPECT_FALSE(reader->ChangeWasMade());
    for (const auto& [key, value] : kValues) EXPECT_EQ(reader->item(key), value) << key.toStdString();
    ASSERT_TRUE(QFile::remove(path()));
  }
  // The log file must exist, or the check below would pass trivially.
  EXPECT_FALSE(env.logger.currentFilePath().isEmpty());
  EXPECT_FALSE(test::readText(env.logger.currentFilePath()).contains(kKey)) << "the key never reaches the log";
}

// Four ways to make encrypted data unreadable. Each must leave the declared defaults, log the
// decryption failure and leave the file untouched. The next save must copy the unreadable file to
// a .undecryptable file before replacing it.
TEST_F(ConfigurationTest, UndecryptableDataKeepsDefaultsAndTheFileIsKeptBeforeItIsReplaced) {
  struct Case {
    const char* name;
    QString readerKey;
    // Rewrites the saved file in place; the two key cases leave it unchanged and rely on the
    // reader's key instead.
    std::function<void(const QString&)> damage;
  } cases[] = {
      {"wrong key", QStringLiteral("0123456789"), [](const QString&) {}},
      {"no key", QString(), [](const QString&) {}},
      {"tampered text", kKey,
       [](const QString& file) {
         QByteArray bytes = readBytes(file);
         // The +6 skips the six characters of the <data> tag, so start is the first character of
         // the encoded text.
         const qsizetype start = bytes.indexOf("<data>") + 6;
         const qsizetype end = bytes.indexOf("</data>");
         // Decodes the text, flips one bit in the middle byte and encodes it again. The text stays
         // valid base64, but the test expects decryption to fail.
         QByteArray sealed = QByteArray::fromBase64(bytes.mid(start, end - start));
         sealed[sealed.size() / 2] = static_cast<char>(sealed[sealed.size() / 2] ^ 0x20);
         writeBytes(file, bytes.left(start) + sealed.toBase64() + bytes.mid(end));
       }},
      {"text that is not base64", kKey,
       [](const QString& file) {
         QByteArray bytes = readBytes(file);
         const qsizetype start = bytes.indexOf("<data>") + 6;
         // Puts %%%, which is outside the base64 alphabet, in front of the encoded text.
         writeBytes(file, bytes.left(start) + "%%%" + bytes.mid(start));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file and any .undecryptable copies left by the previous case, so each case
    // starts with no file and no copy.
    for (const QString& name : QDir(env.folder.path()).entryList({QStringLiteral("m30871.xml*")}, QDir::Files)) {
      QFile::remove(env.folder.filePath(name));
    }
    auto writer = make();
    ASSERT_TRUE(writer->ReadConfig());
    writer->setItem(kKeepLogs, QStringLiteral("99"));
    writer->setEncryptData(true);
    ASSERT_TRUE(writer->SaveConfig());
    c.damage(path());
    const QByteArray stored = readBytes(path());

    auto reader = make(c.readerKey);
    // Setting an item raises the change flag, so the check after the read shows that ReadConfig
    // clears it even when decryption fails.
    reader->setItem(kVerbosity, QStringLiteral("0"));
    // The read still succeeds because the document's outer shape is valid; only the data cannot be
    // used.
    EXPECT_TRUE(reader->ReadConfig());
    EXPECT_FALSE(reader->ChangeWasMade());
    // 30 is the default declared in make(), not the 99 the writer saved.
    EXPECT_EQ(reader->item(kKeepLogs), QStringLiteral("30"));
    EXPECT_TRUE(logged(QStringLiteral("Failed to decrypt XML data in QorConfiguration.ValidateXMLformat()")));
    EXPECT_EQ(readBytes(path()), stored) << "reading never touches the file";

    // Saving over settings that could not be read keeps them beside the file first.
    reader->setItem(kVerbosity, QStringLiteral("3"));
    ASSERT_TRUE(reader->SaveConfig());
    EXPECT_EQ(readBytes(path() + QStringLiteral(".undecryptable")), stored);
    // Reads the file that the reader just saved with its own key, so it decrypts. The following
    // save must therefore make no numbered copy.
    auto again = make(c.readerKey);
    ASSERT_TRUE(again->ReadConfig());
    EXPECT_EQ(again->item(kVerbosity), QStringLiteral("3"));
    ASSERT_TRUE(again->SaveConfig());
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".undecryptable.1"))) << "a readable file needs no copy";
    EXPECT_FALSE(test::readText(env.logger.currentFilePath()).contains(kKey));
  }
}

// An empty key makes encryption fail. The save still succeeds but writes plain text and logs a
// warning, which is compared verbatim.
TEST_F(ConfigurationTest, EncryptionFailureSavesPlainWithAWarning) {
  auto config = make(QString());
  ASSERT_TRUE(config->ReadConfig());
  config->setItem(kVerbosity, QStringLiteral("4"));
  config->setEncryptData(true);
  ASSERT_TRUE(config->SaveConfig());
  EXPECT_TRUE(logged(QStringLiteral(
      "EncyptTree() failed in QorConfiguration.SaveConfig(). Will have to save without requested encyption.")));
  EXPECT_TRUE(readBytes(path()).contains("encrypted=\"False\""));
  // The plain file is readable with any key, including the usual one.
  auto reader = make();
  ASSERT_TRUE(reader->ReadConfig());
  EXPECT_EQ(reader->item(kVerbosity), QStringLiteral("4"));
}

// Elements not declared with DefineTree never enter the store and are left out of the next save.
TEST_F(ConfigurationTest, UndeclaredElementsAreIgnoredOnReadAndDroppedOnSave) {
  writeBytes(path(), configFile("<OPTIONS><LOG_VERBOSITY>5</LOG_VERBOSITY><UNKNOWN>u</UNKNOWN></OPTIONS>"
                                "<EXTRA><DEEP>d</DEEP></EXTRA>"));
  auto config = make();
  ASSERT_TRUE(config->ReadConfig());
  EXPECT_EQ(config->item(kVerbosity), QStringLiteral("5"));
  EXPECT_FALSE(config->ItemExists(QStringLiteral("OPTIONS\\UNKNOWN")));
  // item() throws for an undeclared key, while ItemExists only returns false.
  EXPECT_THROW(config->item(QStringLiteral("EXTRA\\DEEP")), QorError);
  ASSERT_TRUE(config->SaveConfig());
  const QByteArray saved = readBytes(path());
  EXPECT_FALSE(saved.contains("UNKNOWN"));
  EXPECT_FALSE(saved.contains("EXTRA"));
  EXPECT_TRUE(saved.contains("<LOG_VERBOSITY>5</LOG_VERBOSITY>"));
}

// A self-closing element sets an empty value and an absent element keeps the default. CACHE
// without an ENABLED child leaves ENABLED at its default.
TEST_F(ConfigurationTest, EmptyElementGivesEmptyValueMissingElementKeepsDefault) {
  writeBytes(path(), configFile("<OPTIONS><LOG_VERBOSITY/></OPTIONS><SOURCE><CACHE/></SOURCE>"));
  auto config = make();
  ASSERT_TRUE(config->ReadConfig());
  EXPECT_EQ(config->item(kVerbosity), QString());
  EXPECT_EQ(config->item(kKeepLogs), QStringLiteral("30"));
  EXPECT_EQ(config->item(kCacheEnabled), QStringLiteral("TRUE")) << "a parent element alone is no value";
}

// Each case breaks one rule of the outer shape. ReadConfig must return false, log the validation
// failure and leave the store as it was, including the change flag raised by setItem.
TEST_F(ConfigurationTest, FilesOfTheWrongShapeAreRejectedAndTheStoreKeepsItsValues) {
  const QByteArray data = "<OPTIONS><LOG_VERBOSITY>7</LOG_VERBOSITY></OPTIONS>";
  struct Case {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"version 2", configFile(data, "version=\"2\" encrypted=\"False\"")},
      {"no version", configFile(data, "encrypted=\"False\"")},
      {"wrong root", "<qorconfiguration><spec version=\"1\"/><data>" + data + "</data></qorconfiguration>"},
      {"spec missing", "<qorconfigurationxml><data>" + data + "</data></qorconfigurationxml>"},
      {"data missing", "<qorconfigurationxml><spec version=\"1\"/></qorconfigurationxml>"},
      {"spec repeated", "<qorconfigurationxml><spec version=\"1\"/><spec version=\"1\"/><data>" + data +
                            "</data></qorconfigurationxml>"},
      {"data repeated", "<qorconfigurationxml><spec version=\"1\"/><data>" + data + "</data><data/>" +
                            "</qorconfigurationxml>"},
  };
  for (const auto& c : cases) {
    writeBytes(path(), c.file);
    auto config = make();
    config->setItem(kVerbosity, QStringLiteral("1"));
    EXPECT_FALSE(config->ReadConfig()) << c.name;
    EXPECT_EQ(config->item(kVerbosity), QStringLiteral("1")) << c.name;
    EXPECT_TRUE(config->ChangeWasMade()) << c.name;
    EXPECT_TRUE(logged(QStringLiteral("ValidateXMLFormat failed in QorConfiguration.ReadConfig()."))) << c.name;
  }
  writeBytes(path(), configFile(data));
  // A control case: the same data in the accepted shape reads, so the shape alone caused the
  // rejections.
  EXPECT_TRUE(make()->ReadConfig()) << "the same data in the right shape is accepted";
}

TEST_F(ConfigurationTest, NonXmlFileIsRejectedWithTheLoadFailureBlock) {
  // Plain text, an empty file and an unclosed root element all fail to load as XML.
  for (const QByteArray& content : {QByteArray("this is not XML"), QByteArray(), QByteArray("<qorconfigurationxml>")}) {
    writeBytes(path(), content);
    auto config = make();
    EXPECT_FALSE(config->ReadConfig()) << content.constData();
    expectXmlFailureBlock(QStringLiteral("DocumentRoot.LoadXmlFile returned 0 in QorConfiguration.LoadXML()"));
    const QStringList lines = messages();
    // The load failure block comes first, and the ReadConfig failure is the last line logged.
    EXPECT_EQ(lines.constLast(), QStringLiteral("LoadXML() failed in QorConfiguration.ReadConfig()."));
    // A failed read does not overwrite the file with defaults.
    EXPECT_EQ(readBytes(path()), content) << "a broken file is left for the engineer to mend";
  }
}

TEST_F(ConfigurationTest, MissingFileIsCreatedWithEveryDefault) {
  auto config = make();
  ASSERT_TRUE(config->ReadConfig());
  const QStringList lines = messages();
  const QStringList expected = {
      QStringLiteral("Configuration file does not exist at ") + path(),
      QStringLiteral("Attempting to create a default configuration file..."),
      QStringLiteral("Default configuration file successfully created."),
  };
  // These three messages must be the first lines logged, in this order.
  EXPECT_EQ(lines.mid(0, 3), expected);
  EXPECT_EQ(config->path(), path()) << "blanks trimmed";
  auto reader = make();
  // A different default shows that the value read came from the file, not from the declaration.
  reader->DefineTree(kVerbosity, QStringLiteral("other default"));
  ASSERT_TRUE(reader->ReadConfig());
  EXPECT_EQ(reader->item(kVerbosity), QStringLiteral("0")) << "the file holds the default";
  EXPECT_EQ(reader->item(kDataPath), QStringLiteral("/data/live"));
  EXPECT_TRUE(readBytes(path()).contains("<CSR_CONNECTION_PASSWORD />"));
}

TEST_F(ConfigurationTest, MissingFileThatCannotBeCreatedFails) {
  // An empty path and a path under a folder that does not exist; in both cases the default file
  // cannot be created.
  for (const QString& where : {QString(), env.folder.filePath(QStringLiteral("no/such/folder/m30871.xml"))}) {
    auto config = make();
    config->setPath(where);
    config->setItem(kVerbosity, QStringLiteral("2"));
    EXPECT_FALSE(config->ReadConfig()) << where.toStdString();
    // The store keeps the value set before the failed read.
    EXPECT_EQ(config->item(kVerbosity), QStringLiteral("2"));
    expectXmlFailureBlock(QStringLiteral("XMLTree.SaveXML returned 0 in QorConfiguration.SaveXML()"));
    EXPECT_EQ(messages().constLast(),
              QStringLiteral("Unable to create default configuration file in QorConfiguration.ReadConfig()."));
  }
}

// DefineTree trims and uppercases a key, ignores a second declaration of the same key and ignores
// an empty key. item() accepts any letter case, but ItemExists matches only the stored uppercase
// form.
TEST_F(ConfigurationTest, KeysAreDeclaredUpperCaseAndTheFirstDeclarationWins) {
  QorConfiguration config(kKey);
  config.DefineTree(QStringLiteral("  options\\log_verbosity "), QStringLiteral("2"));
  config.DefineTree(QStringLiteral("OPTIONS\\LOG_VERBOSITY"), QStringLiteral("9"));
  config.DefineTree(QString(), QStringLiteral("x"));
  EXPECT_EQ(config.Keys(), QStringList{QStringLiteral("OPTIONS\\LOG_VERBOSITY")});
  EXPECT_EQ(config.item(QStringLiteral("OPTIONS\\LOG_VERBOSITY")), QStringLiteral("2"));
  EXPECT_EQ(config.item(QStringLiteral("options\\log_verbosity")), QStringLiteral("2"));
  EXPECT_TRUE(config.ItemExists(QStringLiteral("OPTIONS\\LOG_VERBOSITY")));
  EXPECT_FALSE(config.ItemExists(QStringLiteral("options\\log_verbosity")));
  EXPECT_FALSE(config.ItemExists(QString()));
  EXPECT_FALSE(config.ChangeWasMade());

  // Each call must throw QorError 10781, with a message that names the key uppercased but not
  // trimmed; the untrimmed case fails because setItem does not trim.
  struct Case {
    const char* what;
    QString upperKey;
    std::function<void()> call;
  } cases[] = {
      {"get", QStringLiteral("OPTIONS\\MISSING"), [&] { config.item(QStringLiteral("Options\\Missing")); }},
      {"set", QStringLiteral("OPTIONS\\MISSING"),
       [&] { config.setItem(QStringLiteral("Options\\Missing"), QStringLiteral("1")); }},
      {"untrimmed", QStringLiteral(" OPTIONS\\LOG_VERBOSITY"),
       [&] { config.setItem(QStringLiteral(" options\\log_verbosity"), QStringLiteral("1")); }},
      {"empty", QString(), [&] { config.item(QString()); }},
  };
  for (const auto& c : cases) {
    test::expectQorError(10781, QStringLiteral("Key does not exist in TreeHash (KB10781): ") + c.upperKey, c.call,
                         c.what);
  }
  // A refused assignment leaves the flag, the key list and the existing value unchanged.
  EXPECT_FALSE(config.ChangeWasMade()) << "a refused assignment changes nothing";
  EXPECT_EQ(config.Keys().size(), 1);
  EXPECT_EQ(config.item(QStringLiteral("OPTIONS\\LOG_VERBOSITY")), QStringLiteral("2"));
}

// Any setItem raises the change flag, even with the current value, and both a successful save and
// a successful read clear it.
TEST_F(ConfigurationTest, ChangeWasMadeIsSetByEveryAssignmentAndClearedByReadAndSave) {
  auto config = make();
  EXPECT_FALSE(config->ChangeWasMade());
  ASSERT_TRUE(config->ReadConfig());
  config->setItem(kVerbosity, config->item(kVerbosity));
  EXPECT_TRUE(config->ChangeWasMade()) << "the same value still counts";
  ASSERT_TRUE(config->SaveConfig());
  EXPECT_FALSE(config->ChangeWasMade());
  config->setItem(kVerbosity, QStringLiteral("3"));
  // Re-reading discards the unsaved 3.
  ASSERT_TRUE(config->ReadConfig());
  EXPECT_FALSE(config->ChangeWasMade());
  EXPECT_EQ(config->item(kVerbosity), QStringLiteral("0")) << "re-reading takes the file's value";
}

// Three ways to make the write fail. Each must return false, keep the change flag, leave the old
// file byte for byte, leave no temporary file and log the save failure block.
TEST_F(ConfigurationTest, FailedSaveKeepsTheOldFileAndTheChange) {
  // Filled by the third case's prepare and restored by its undo.
  rlimit savedLimit{};
  struct Case {
    const char* name;
    std::function<QString()> prepare;  // returns the path to save to
    std::function<void()> undo;
  } cases[] = {
      {"path is a directory",
       [&] {
         const QString dir = env.folder.filePath(QStringLiteral("adir.xml"));
         QDir().mkpath(dir);
         return dir;
       },
       [] {}},
      {"no room for a temporary file beside it",
       [&] { return env.folder.filePath(QString(250, u'c')); },  // the file fits, "<name>.XXXXXX" does not
       [] {}},
      {"file size limit reached mid-write",
       [&] {
         // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
         // test process.
         std::signal(SIGXFSZ, SIG_IGN);
         // 16 KiB soft and hard limit; the 64 Ki-character value set below is larger.
         rlimit limit{16 * 1024, 16 * 1024};
         getrlimit(RLIMIT_FSIZE, &savedLimit);
         setrlimit(RLIMIT_FSIZE, &limit);
         return path();
       },
       [&] { setrlimit(RLIMIT_FSIZE, &savedLimit); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = make();
    // Reads from the plain fixture path, so a file with defaults exists there to copy.
    config->setPath(path());
    ASSERT_TRUE(config->ReadConfig());
    const QString target = c.prepare();
    config->setPath(target);
    // Gives the target an old file to compare against, unless the target is a directory or already
    // is the fixture file.
    if (!QFileInfo(target).isDir() && target != path()) {
      ASSERT_TRUE(QFile::copy(path(), target));
    }
    const QByteArray before = readBytes(target);
    config->setItem(kDataPath, QString(64 * 1024, u'v'));  // larger than the size limit
    const bool saved = config->SaveConfig();
    // Restores the file size limit right after the save, so later writes in this and other tests
    // are not capped.
    c.undo();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(config->ChangeWasMade()) << "the change is still to be saved";
    EXPECT_EQ(readBytes(target), before) << "the old file is intact";
    // Temporary files are named after the target with a suffix, so any file in the folder whose
    // name contains ".xml." is a leftover.
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files).filter(QStringLiteral(".xml.")).size(), 0)
        << "no temporary file left behind";
    expectXmlFailureBlock(QStringLiteral("XMLTree.SaveXML returned 0 in QorConfiguration.SaveXML()"));
  }
}

// Each key cannot be an element name: it starts with a digit, has an empty segment from a doubled
// backslash, contains a blank, or contains markup. The save must fail before it writes anything.
TEST_F(ConfigurationTest, KeyThatCannotBeAnElementFailsTheSaveAndWritesNothing) {
  auto config = make();
  ASSERT_TRUE(config->ReadConfig());
  const QByteArray before = readBytes(path());
  for (const char* bad : {"OPTIONS\\1ST", "OPTIONS\\\\GAP", "OPTIONS\\A B", "OPTIONS\\<X>"}) {
    auto broken = make();
    broken->DefineTree(QString::fromLatin1(bad), QStringLiteral("v"));
    broken->setItem(kVerbosity, QStringLiteral("8"));
    EXPECT_FALSE(broken->SaveConfig()) << bad;
    EXPECT_TRUE(broken->ChangeWasMade()) << bad;
    EXPECT_EQ(readBytes(path()), before) << bad;
    // The conversion failure must be the last line logged.
    EXPECT_TRUE(messages().constLast().startsWith(QStringLiteral("TreeHashToXML() failed"))) << bad;
  }
}

// At verbosity 1 the dump logs nothing; at 2 it logs every key in Keys() order between banners.
TEST_F(ConfigurationTest, DumpListsEveryKeyInOrderAtVerbosityTwoWithPasswordsMasked) {
  auto config = make();
  // The name contains PASSWORD but the value is shown in the dump, so masking does not depend on
  // that word in the key.
  config->DefineTree(QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG"), QStringLiteral("NO"));
  config->setItem(kCsrPassword, QStringLiteral("s3cret"));
  env.logger.WriteLog(QStringLiteral("start"), 0);
  env.logger.setVerbosity(1);
  config->dumpConfiguration();
  EXPECT_FALSE(logged(QStringLiteral("Configuration Settings :")));

  env.logger.setVerbosity(2);
  config->dumpConfiguration();
  QStringList expected = {kBanner, QStringLiteral("Configuration Settings :")};
  for (const QString& key : config->Keys()) {
    // Each expected line is "key : value", with the CSR password replaced by five asterisks.
    const QString shown = key == kCsrPassword ? QStringLiteral("*****") : config->item(key);
    expected << key + QStringLiteral(" : ") + shown;
  }
  expected << kBanner;
  const QStringList lines = messages();
  // Compares only the last lines logged, where the dump must be.
  EXPECT_EQ(lines.mid(lines.size() - expected.size()), expected);
  EXPECT_TRUE(logged(QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG : NO")));
  // The password reaches neither the captured messages nor the log file.
  EXPECT_FALSE(test::readText(env.logger.currentFilePath()).contains(QStringLiteral("s3cret")));
}

}  // namespace
}  // namespace qor
