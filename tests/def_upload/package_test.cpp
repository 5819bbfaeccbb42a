// The parts of the upload that need no host: taking members out of a package by their fixed
// names only, the size bound, damaged archives; reading the identity values and refusing those
// that cannot name a folder; the checks of definition.xml.
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "importer/target/definition_upload/definition_identity.h"
#include "importer/target/definition_upload/definition_package.h"
#include "importer/target/definition_upload/definition_xml.h"
#include "tests/def_upload/definition_packages.h"

namespace qor::test {
namespace {

// Each test gets a fresh temporary folder, so packages and extraction targets go away with the
// fixture.
class PackageTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return folder_.filePath(name); }
  QString Write(const PackageMembers& members) {
    // Every Write uses the same file name, so a second call replaces the first package.
    const QString path = Path(QStringLiteral("p.g2_Server_lu"));
    WritePackage(path, members);
    return path;
  }
  QStringList Entries(const QString& folder) const {
    // Hidden entries are listed too, so dot-files left behind by extraction would show up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  QTemporaryDir folder_;
};

TEST_F(PackageTest, MembersAreFoundByTheirWholeNameOnly) {
  const QString out = Path(QStringLiteral("out"));
  ASSERT_TRUE(QDir().mkpath(out));
  // One member climbs out with "..", one sits in a subfolder, one has an absolute path, and one is
  // the plain upper-case name. Only the last may be found.
  const QString path = Write({{QStringLiteral("../../escape"), "outside"},
                              {QStringLiteral("sub/collector"), "in a folder"},
                              {QStringLiteral("/etc/locale"), "absolute"},
                              {QStringLiteral("COLLECTOR"), "52904"}});
  DefinitionPackage package;
  // The error text is printed on failure so a broken fixture package is easy to tell apart from a
  // refusal.
  ASSERT_TRUE(package.open(path)) << package.lastError().text().toStdString();
  // Case is ignored, as on the system the packages come from.
  ASSERT_TRUE(package.extract(QStringLiteral("collector"), out + QStringLiteral("/collector")));
  QFile collector(out + QStringLiteral("/collector"));
  ASSERT_TRUE(collector.open(QIODevice::ReadOnly));
  EXPECT_EQ(collector.readAll(), QByteArray("52904"));
  // locale and escape exist only as the last part of longer paths, and version not at all. Each
  // must fail with ZIP_ER_NOENT and write nothing.
  for (const char* name : {"locale", "escape", "version"}) {
    EXPECT_FALSE(package.extract(QLatin1String(name), out + QLatin1Char('/') + QLatin1String(name))) << name;
    EXPECT_EQ(package.lastError().number, ZIP_ER_NOENT);
  }
  // Nothing was written anywhere else: out holds only collector, and the test folder only out and
  // the package.
  EXPECT_EQ(Entries(out), QStringList{QStringLiteral("collector")});
  EXPECT_EQ(Entries(folder_.path()), (QStringList{QStringLiteral("out"), QStringLiteral("p.g2_Server_lu")}));
}

TEST_F(PackageTest, OversizeAndDamagedMembersAreNotWritten) {
  // One byte over kMaxMemberBytes, the smallest size that must be refused.
  const QByteArray tooLarge(DefinitionPackage::kMaxMemberBytes + 1, 'x');
  DefinitionPackage package;
  ASSERT_TRUE(package.open(Write({{QStringLiteral("help.chm"), tooLarge}})));
  const QString target = Path(QStringLiteral("help.chm"));
  EXPECT_FALSE(package.extract(QStringLiteral("help.chm"), target));
  EXPECT_EQ(package.lastError().number, PackageErrorNumber::kMemberTooLarge);
  // The message names the 64 MB bound.
  EXPECT_TRUE(package.lastError().text().contains(QStringLiteral("more than the 64 MB"))) << package.lastError().text().toStdString();
  // The refusal happens before any file is created at the target.
  EXPECT_FALSE(QFile::exists(target));

  // A stored member whose bytes were changed after packing fails its check and leaves no file,
  // and an earlier file of that name is kept.
  QFile earlier(target);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();
  const QByteArray content = QByteArray("sample browser plug-in ").repeated(64);
  const QString path = Path(QStringLiteral("stored.zip"));
  {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(archive);
    // The buffer stays alive until zip_close below reads it.
    zip_source_t* source = zip_source_buffer(archive, content.constData(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, "help.chm", source, 0);
    ASSERT_GE(index, 0);
    // ZIP_CM_STORE keeps the data uncompressed, so indexOf can find the text in the archive file.
    ASSERT_EQ(zip_set_file_compression(archive, index, ZIP_CM_STORE, 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
  }
  QFile zipFile(path);
  ASSERT_TRUE(zipFile.open(QIODevice::ReadWrite));
  QByteArray bytes = zipFile.readAll();
  // The text occurs only in the member's data, not in its name, so the changed byte is a data
  // byte.
  const qsizetype at = bytes.indexOf("browser plug-in");
  ASSERT_GT(at, 0);
  // Changing 'b' to 'B' keeps the length and every header as packed, so only the CRC check can
  // detect it.
  bytes[at] = 'B';
  zipFile.seek(0);
  zipFile.write(bytes);
  zipFile.close();
  DefinitionPackage damaged;
  // Opening still succeeds; the damage is found only when the data is read.
  ASSERT_TRUE(damaged.open(path));
  EXPECT_FALSE(damaged.extract(QStringLiteral("help.chm"), target));
  // ZIP_ER_CRC: the stored checksum no longer matches the data read.
  EXPECT_EQ(damaged.lastError().number, ZIP_ER_CRC) << damaged.lastError().text().toStdString();
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  // The earlier file is unchanged, so a failed extraction must not overwrite the target before the
  // check passes.
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}

TEST_F(PackageTest, AnythingButAZipArchiveIsRefusedOnOpening) {
  QFile text(Path(QStringLiteral("text.g2_Server_lu")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // Plain text that looks like an identity member's content but has no zip structure.
  text.write("collector\r\n52904\r\n");
  text.close();
  DefinitionPackage package;
  EXPECT_FALSE(package.open(text.fileName()));
  EXPECT_EQ(package.lastError().number, ZIP_ER_NOZIP);
  // The message begins with the libzip error number and then libzip's own text.
  EXPECT_TRUE(package.lastError().text().startsWith(QStringLiteral("19 - Not a zip archive")))
      << package.lastError().text().toStdString();
  EXPECT_FALSE(package.open(Path(QStringLiteral("missing.g2_Server_lu"))));
  // After a failed open, extract fails as well and creates no file.
  EXPECT_FALSE(package.extract(QStringLiteral("collector"), Path(QStringLiteral("collector"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("collector"))));
}

TEST(DefinitionIdentityTest, FirstValueOfAText) {
  const struct {
    const char* text;
    std::optional<QString> value;
  } cases[] = {
      {"52904\r\n", QStringLiteral("52904")},
      {"52904", QStringLiteral("52904")},
      {"  1033 , second\r\n", QStringLiteral("1033")},
      {"\r\n\r\n1.0\r\nnext line", QStringLiteral("1.0")},
      {"\"1.0, beta\",x", QStringLiteral("1.0, beta")},
      {"\"10'33\"", QStringLiteral("10'33")},
      {"\xEF\xBB\xBF" "52904\n", QStringLiteral("52904")},
      {"", std::nullopt},
      {" \t\r\n", std::nullopt},
      {"\"\"", QStringLiteral("")},
  };
  for (const auto& c : cases) {
    // FirstValueOfText takes the first comma-separated value on the first non-blank line and trims
    // blanks. Double quotes keep commas and single quotes inside, and a leading UTF-8 byte order
    // mark is dropped. Empty or blank text gives nullopt, while an empty quoted value gives an
    // empty string.
    EXPECT_EQ(FirstValueOfText(QString::fromUtf8(c.text)), c.value) << c.text;
  }
  // A file that cannot be read also gives nullopt rather than an error.
  EXPECT_EQ(FirstValueOfTextFile(QStringLiteral("/nonexistent/collector")), std::nullopt);
}

TEST(DefinitionIdentityTest, OnlyPlainNamesMayNameAFolder) {
  for (const char* plain : {"52904", "1033", "1.0", "3.2.1-beta", "v 2", "en_US"}) {
    // Dots, dashes, spaces and underscores are allowed inside a name.
    EXPECT_TRUE(FolderNameProblem(QString::fromUtf8(plain)).isEmpty()) << plain;
  }
  for (const char* refused : {"", ".", "..", "../x", "x/..", "a/b", "/abs", "a\\b", "1..2", "x\ty", "x\ny"}) {
    // Refused: the empty name, "." and "..", any slash or backslash, two dots anywhere (as in
    // 1..2), and control characters such as tab and newline.
    EXPECT_FALSE(FolderNameProblem(QString::fromUtf8(refused)).isEmpty()) << refused;
  }
}

TEST(DefinitionXmlTest, SampleDefinitionAndWhatIsRefused) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("definition.xml"));
  // Writes the bytes to the same file each time, truncating it, because ReadDefinitionXml reads
  // from a path.
  const auto read = [&](const QByteArray& xml, QString* why) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    return ReadDefinitionXml(path, why);
  };
  const QByteArray sample = Member(SampleMembers(), QStringLiteral("definition.xml"));
  QString why;
  const std::optional<DefinitionXml> definition = read(sample, &why);
  ASSERT_TRUE(definition) << why.toStdString();
  // The sample has 28 child elements under g2_server_lu; removing or adding one gives the 27 and
  // 29 cases below.
  EXPECT_EQ(definition->serverLu.size(), 28);
  // The ampersand comes back unescaped, as pugixml decodes the entity.
  EXPECT_EQ(definition->field("UD_CAPTION4"), QStringLiteral("Low limit & high limit"));
  EXPECT_EQ(definition->features.size(), 3);

  const struct {
    const char* name;
    DefinitionEdit edit;
    const char* why;
  } refused[] = {
      {"27 children", [](pugi::xml_node lu, pugi::xml_node) { lu.remove_child("QUICK_DESC"); }, "27 child elements"},
      {"29 children", [](pugi::xml_node lu, pugi::xml_node) { lu.append_child("QUICK_DESC"); }, "29 child elements"},
      {"a field twice", [](pugi::xml_node lu, pugi::xml_node) {
         // The count stays at 28 but UD_REQ1 appears twice, so the refusal has to name the field
         // that is missing, not the count.
         lu.remove_child("UD_REQ5");
         lu.append_child("UD_REQ1");
       }, "no <UD_REQ5>"},
      {"no features element", [](pugi::xml_node, pugi::xml_node fs) { fs.parent().remove_child(fs); }, "no <g2_lu_f_lu>"},
      {"not a feature", [](pugi::xml_node, pugi::xml_node fs) { fs.first_child().set_name("option"); }, "not <feature>"},
      {"feature lacking CURVALUE", [](pugi::xml_node, pugi::xml_node fs) {
         // The count stays at three, so the refusal must come from the missing CURVALUE; feature 3
         // is the last of the sample's three.
         fs.last_child().remove_child("CURVALUE");
         fs.last_child().append_child("CURRENT");
       }, "feature 3 has 3 child elements"},
  };
  for (const auto& c : refused) {
    why.clear();
    // Each edit is made on the original sample bytes, so the cases do not build on one another.
    EXPECT_FALSE(read(EditDefinition(sample, c.edit), &why)) << c.name;
    EXPECT_TRUE(why.contains(QLatin1String(c.why))) << c.name << ": " << why.toStdString();
  }
  // Unterminated XML fails to parse and is reported with its own prefix, not with a message about
  // its structure.
  EXPECT_FALSE(read("<root><g2_server_lu>", &why));
  EXPECT_TRUE(why.startsWith(QStringLiteral("definition.xml cannot be read"))) << why.toStdString();
}

}  // namespace
}  // namespace qor::test
