// The definition upload against real hosts: the sample package registered with its rows and
// files, the value rules, the duplicate, packages refused at every step with the host left as it
// was, quotes stored as written, an existing FILES row keeping its ID, and a database error in the
// middle of the writes rolled back.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/db/query.h"
#include "foundation/db/sql_values.h"
#include "importer/target/definition_upload/blob_io.h"
#include "importer/target/definition_upload/definition_package.h"
#include "tests/def_upload/def_upload_fixture.h"

namespace qor::test {
namespace {

// Whole messages shown for a definition.xml of the wrong shape and for unreadable identity
// members. Shown compares the whole text, so kBadIdentity's trailing space matters.
const QString kBadXml = QStringLiteral("Could not read XML File. G2_Server_LU file is in an incorrect state.");
const QString kBadIdentity =
    QStringLiteral("There was an error Reading the collector, locale, or version definition files. ");
// The sample's DIRNAME in FILES: collector, locale and version joined by dashes.
const QString kSampleDir = QStringLiteral("52904-1033-1.0");

// The current row's column as an integer, or nullopt for null.
std::optional<qlonglong> Int(const db::Query& q, const char* column) {
  const QVariant v = q.value(QLatin1String(column));
  // Checked before converting, because toLongLong on a null value gives 0 and would hide a null
  // flag.
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

TEST_P(DefUploadTest, SamplePackageRegistersTheDefinitionAndItsFiles) {
  // Uploads the package built by the deploy script; when run.ok is false, run.problem carries the
  // reason.
  const UploadRun run = Upload(SamplePackagePath());
  ASSERT_TRUE(run.ok) << run.problem.toStdString();
  EXPECT_TRUE(host_->Logged(QStringLiteral("0|Upload Successful")));
  // The identity read from the collector, locale and version members forms the folder name.
  EXPECT_EQ(run.uploaded.identity.directoryName(), kSampleDir);
  EXPECT_EQ(run.uploaded.featureCount, 3);

  auto root = host_->Root();
  ASSERT_TRUE(root);
  db::Query files(*root);
  // Ordered by FILENAME, so BROWSER.EXE comes before HELP.CHM, matching the expected array.
  ASSERT_TRUE(files.exec(QStringLiteral("select ID, DIRNAME, FILENAME, FILEDATA, AUDITUSER, AUDITTIMESTAMP from FILES "
                                        "order by FILENAME")));
  ASSERT_EQ(files.rowCount(), 2);
  const struct {
    const char* name;
    const char* member;
    QString id;
  } expected[] = {{"BROWSER.EXE", "Browser.exe", run.uploaded.browserFileId},
                  {"HELP.CHM", "help.chm", run.uploaded.helpFileId}};
  for (const auto& e : expected) {
    ASSERT_TRUE(files.next());
    // The IDs the run reports are the ones the rows got.
    EXPECT_EQ(files.value(QStringLiteral("ID")).toString(), e.id);
    EXPECT_EQ(files.value(QStringLiteral("DIRNAME")).toString(), kSampleDir);
    EXPECT_EQ(files.value(QStringLiteral("FILENAME")).toString(), QLatin1String(e.name));
    EXPECT_EQ(files.value(QStringLiteral("FILEDATA")).toByteArray(), Member(SampleMembers(), QLatin1String(e.member)))
        << e.name;
    EXPECT_EQ(files.value(QStringLiteral("AUDITUSER")).toString(), QStringLiteral("VIA_M30871"));
    // The timestamp must be exactly the host clock's now().
    EXPECT_EQ(files.dateValue(QStringLiteral("AUDITTIMESTAMP")), host_->clock().now());
  }

  db::Query lu(*root);
  ASSERT_TRUE(lu.exec(QStringLiteral("select * from g2_Server_LU")));
  // The host starts empty, so the one row is the sample's definition.
  ASSERT_EQ(lu.rowCount(), 1);
  ASSERT_TRUE(lu.next());
  const auto text = [&](const char* column) { return lu.value(QLatin1String(column)).toString(); };
  EXPECT_EQ(text("LU_ID"), QStringLiteral("52904"));
  EXPECT_EQ(text("LU_LOCALE_ID"), QStringLiteral("1033"));
  EXPECT_EQ(text("LU_VERSION"), QStringLiteral("1.0"));
  EXPECT_EQ(text("QUICK_DESC"), QStringLiteral("FactoryTalk SE datalog collector m52904"));
  EXPECT_EQ(text("COLLECTOR_TYPE"), QStringLiteral("FTSE_DATALOG"));
  // The file IDs link the definition row to the two FILES rows checked above.
  EXPECT_EQ(text("BROWSER_CHM_ARTICLE_ID"), QStringLiteral("12036"));
  EXPECT_EQ(text("CHM_FILE_ID"), run.uploaded.helpFileId);
  EXPECT_EQ(text("BROWSER_PLUGIN_FILE_ID"), run.uploaded.browserFileId);
  // Set flags are stored as -1 and clear ones as 0.
  EXPECT_EQ(Int(lu, "BROWSER_IMPLEMENTED"), -1);
  EXPECT_EQ(Int(lu, "UD_REQ1"), -1);
  EXPECT_EQ(Int(lu, "UD_REQ3"), 0);
  EXPECT_EQ(Int(lu, "BROWSER_REQ2"), 0);
  EXPECT_EQ(text("UD_CAPTION4"), QStringLiteral("Low limit & high limit"));
  // These two captions are null for the sample.
  EXPECT_TRUE(lu.isNull(QStringLiteral("UD_CAPTION3")));
  EXPECT_TRUE(lu.isNull(QStringLiteral("BROWSER_CAPTION5")));
  // The column is named COLLECTOR_DATEADJUST_IMP, shorter than its tag
  // COLLECTOR_DATEADJUST_IMPLEMENTED, which the next test sets.
  EXPECT_EQ(Int(lu, "COLLECTOR_DATEADJUST_IMP"), -1);
  EXPECT_EQ(text("COLLECTOR_DATEADJUST_CAPTION"), QStringLiteral("Hours added to the collector's time stamps"));

  db::Query features(*root);
  ASSERT_TRUE(features.exec(QStringLiteral("select LU_ID, LU_VERSION, LU_LOCALE_ID, KEYVALUE, CURVALUE, KEY_DESC from "
                                           "g2_LU_F_LU order by KEYVALUE")));
  QStringList rows;
  while (features.next()) {
    QStringList values;
    // The six selected columns joined with | give one comparable string per feature row.
    for (int c = 0; c < 6; ++c) values << features.value(c).toString();
    rows << values.join(QLatin1Char('|'));
  }
  // Each feature row repeats the definition's three key parts, in the order ID, version, locale.
  EXPECT_EQ(rows, (QStringList{
                      QStringLiteral("52904|1.0|1033|COLLECTOR_ID|M52904|Key root of the collector's own settings"),
                      QStringLiteral("52904|1.0|1033|DATA_FILE_PERIOD|60|Minutes per data file"),
                      QStringLiteral("52904|1.0|1033|SOURCETAG_CONTAINS_SERVER|NO|Tag names carry the node before a colon")}));

  // The working files: the small members in temp, the two binaries in temp/ID/LOC/VER.
  const QDir temp(QDir(programFolder()).filePath(QStringLiteral("temp")));
  for (const char* name : {"collector", "locale", "version", "definition.xml", "52904/1033/1.0/help.chm",
                           "52904/1033/1.0/Browser.exe"}) {
    // Each path must be a regular file, not a folder.
    EXPECT_TRUE(QFileInfo(temp.filePath(QLatin1String(name))).isFile()) << name;
  }
  // Nothing else may be left behind, as StrayEntries reports.
  EXPECT_TRUE(StrayEntries().isEmpty()) << StrayEntries().join(' ').toStdString();
}

TEST_P(DefUploadTest, FlagsAndCaptionsFollowTheValueRules) {
  // All edits go into one copy of the sample, so a single upload checks every rule.
  const UploadRun run = UploadMembers(SampleWithDefinition([](pugi::xml_node serverLu, pugi::xml_node features) {
    for (const auto& [tag, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"BROWSER_IMPLEMENTED", "True"},                // only "true" itself is a set flag
             {"UD_REQ2", "TRUE"},
             {"UD_REQ4", "true"},
             {"BROWSER_REQ1", " true"},
             {"COLLECTOR_DATEADJUST_IMPLEMENTED", "True"},   // this one in any case
             {"UD_CAPTION1", ""},                            // null
             {"COLLECTOR_DATEADJUST_CAPTION", ""},           // an empty text
             {"QUICK_DESC", ""}}) {
      // The function SetField returns is called straight away on the same two nodes.
      SetField(tag, text)(serverLu, features);
    }
  }));
  ASSERT_TRUE(run.ok) << run.problem.toStdString();
  auto root = host_->Root();
  ASSERT_TRUE(root);
  db::Query lu(*root);
  ASSERT_TRUE(lu.exec(QStringLiteral("select * from g2_Server_LU")));
  ASSERT_TRUE(lu.next());
  // Capitalised True leaves BROWSER_IMPLEMENTED clear, while COLLECTOR_DATEADJUST_IMP below takes
  // it as set.
  EXPECT_EQ(Int(lu, "BROWSER_IMPLEMENTED"), 0);
  EXPECT_EQ(Int(lu, "UD_REQ2"), 0);
  EXPECT_EQ(Int(lu, "UD_REQ4"), -1);
  // A leading space also leaves the flag clear, so the text is not trimmed before the comparison.
  EXPECT_EQ(Int(lu, "BROWSER_REQ1"), 0);
  EXPECT_EQ(Int(lu, "COLLECTOR_DATEADJUST_IMP"), -1);
  // An empty UD_CAPTION1 is stored as null, but the date-adjust caption and QUICK_DESC keep an
  // empty, non-null text.
  EXPECT_TRUE(lu.isNull(QStringLiteral("UD_CAPTION1")));
  EXPECT_FALSE(lu.isNull(QStringLiteral("COLLECTOR_DATEADJUST_CAPTION")));
  EXPECT_EQ(lu.value(QStringLiteral("COLLECTOR_DATEADJUST_CAPTION")).toString(), QString());
  EXPECT_FALSE(lu.isNull(QStringLiteral("QUICK_DESC")));
}

TEST_P(DefUploadTest, RegisteredDefinitionIsNotUploadedAgain) {
  ASSERT_TRUE(Upload(SamplePackagePath()).ok);
  // Taken after the first upload; the refused second upload must leave everything exactly as it
  // is.
  const std::string before = Snapshot();
  // Cleared so that Shown looks only at the second upload's messages.
  host_->ClearLog();
  const UploadRun again = Upload(SamplePackagePath());
  EXPECT_FALSE(again.ok);
  // The log is printed on failure to show which message was logged instead.
  EXPECT_TRUE(Shown(QStringLiteral("Definition already exists. Operation Aborted."))) << host_->logLines().join('\n').toStdString();
  EXPECT_EQ(Snapshot(), before);

  // The version is part of the key: the next version is a definition of its own.
  const UploadRun next = UploadMembers(WithMember(SampleMembers(), QStringLiteral("version"), "1.1\r\n"));
  EXPECT_TRUE(next.ok) << next.problem.toStdString();
  // Each definition brings one row, three features and two files. FILES reaches 4 because each
  // file's DIRNAME includes its version.
  EXPECT_EQ(Rows(QStringLiteral("g2_Server_LU")), 2);
  EXPECT_EQ(Rows(QStringLiteral("g2_LU_F_LU")), 6);
  EXPECT_EQ(Rows(QStringLiteral("FILES")), 4);
}

TEST_P(DefUploadTest, QuotesInThePackageAreStoredAsWritten) {
  // Another collector's definition, which a pasted statement could reach.
  host_->RootExec("insert into g2_Server_LU (LU_ID, LU_VERSION, LU_LOCALE_ID, QUICK_DESC) values ('7', '2.0', '1033', "
                  "'other collector')");
  // If pasted into a statement, this text would end the quoted value and add a delete; the row for
  // LU_ID 7 must survive it.
  const char* hostile = "Tank 'A'', UD_CAPTION2 = 'x'); delete from g2_Server_LU where ('1' = '1";
  // The edited definition and the quoted locale go into one package, so one upload carries every
  // quote.
  const UploadRun run = UploadMembers(WithMember(
      SampleWithDefinition([&](pugi::xml_node serverLu, pugi::xml_node features) {
        SetField("UD_CAPTION1", hostile)(serverLu, features);
        SetField("QUICK_DESC", "O'Neil's \"collector\"; --")(serverLu, features);
        features.first_child().child("KEY_DESC").text().set("it's'); drop table FILES; --");
      }),
      QStringLiteral("locale"), "\"10'33\"\r\n"));
  ASSERT_TRUE(run.ok) << run.problem.toStdString();
  EXPECT_EQ(host_->RootValue("select UD_CAPTION1 from g2_Server_LU where LU_ID = '52904'").toString(),
            QLatin1String(hostile));
  EXPECT_EQ(host_->RootValue("select QUICK_DESC from g2_Server_LU where LU_ID = '52904'").toString(),
            QStringLiteral("O'Neil's \"collector\"; --"));
  EXPECT_EQ(host_->RootValue("select LU_LOCALE_ID from g2_Server_LU where LU_ID = '52904'").toString(),
            QStringLiteral("10'33"));
  EXPECT_EQ(host_->RootValue("select KEY_DESC from g2_LU_F_LU where KEYVALUE = 'COLLECTOR_ID'").toString(),
            QStringLiteral("it's'); drop table FILES; --"));
  EXPECT_EQ(host_->RootValue("select QUICK_DESC from g2_Server_LU where LU_ID = '7'").toString(),
            QStringLiteral("other collector"));
  // Only the other collector's row and the new one: the quoted text deleted nothing and added
  // nothing.
  EXPECT_EQ(Rows(QStringLiteral("g2_Server_LU")), 2);
  EXPECT_EQ(Rows(QStringLiteral("FILES")), 2);
  // The folder name is bound as a parameter, not written into the query, because it contains a
  // quote.
  EXPECT_EQ(host_->RootValue("select count(*) from FILES where DIRNAME = ?", {QStringLiteral("52904-10'33-1.0")}).toInt(), 2);
}

// Every way a package is refused: the message, and the host and the folders as they were.
TEST_P(DefUploadTest, RefusedPackagesLeaveTheHostAsItWas) {
  // Already in the host: an earlier version with its files, and a file of the sample's own name.
  ASSERT_TRUE(UploadMembers(WithMember(SampleMembers(), QStringLiteral("version"), "0.9")).ok);
  // A FILES row with the sample's DIRNAME and help file name; a refused upload must neither
  // overwrite nor delete it.
  host_->RootExec("insert into FILES (DIRNAME, FILENAME, FILEDATA, AUDITUSER) values (?, 'HELP.CHM', ?, 'EARLIER')",
                  {kSampleDir, QByteArray("earlier help")});
  // Every case is compared with this one snapshot, so each refusal must undo all of its writes.
  const std::string before = Snapshot();
  const QString temp = QDir(programFolder()).filePath(QStringLiteral("temp"));
  // Where the two binaries go, with the identity's parts as nested folders.
  const QString definitionFolder = temp + QStringLiteral("/52904/1033/1.0");

  // Builders return a function that writes the package later, so the cases are prepared up front
  // and the loop writes them one at a time at packagePath.
  const auto members = [this](const PackageMembers& m) { return [this, m] { WritePackage(packagePath(), m); }; };
  const auto definition = [&](const DefinitionEdit& edit) { return members(SampleWithDefinition(edit)); };
  // feature(i) steps i siblings on from the first feature, so feature(1) is the second and
  // feature(2) the third.
  const auto feature = [](int index) {
    return [index](pugi::xml_node features) {
      pugi::xml_node f = features.first_child();
      for (int i = 0; i < index; ++i) f = f.next_sibling();
      return f;
    };
  };
  // The value is given a CRLF line end, like a one-line identity member.
  const auto hostileMember = [&](const char* name, const char* value) {
    return members(WithMember(SampleMembers(), QLatin1String(name), QByteArray(value) + "\r\n"));
  };
  // Writes arbitrary bytes where the zip archive would be.
  const auto raw = [this](const QByteArray& bytes) {
    return [this, bytes] {
      QFile f(packagePath());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bytes);
    };
  };
  // One byte over the member bound, zero-filled.
  static const QByteArray huge(DefinitionPackage::kMaxMemberBytes + 1, '\0');
  // Part of the message for identity values that cannot name a folder.
  const QString folderMessage = QStringLiteral("must not be empty nor hold");

  const struct Case {
    const char* name;
    std::function<void()> write;
    QString message;  // the whole message, or a part of the logged line
    // true compares the whole message with Shown; false searches the logged lines with
    // LoggedContaining.
    bool whole;
    const char* absentAfter = nullptr;  // a file below temp that the case must not leave
  } cases[] = {
      {"27 children", definition([](pugi::xml_node lu, pugi::xml_node) { lu.remove_child("UD_CAPTION5"); }), kBadXml, true},
      {"29 children", definition([](pugi::xml_node lu, pugi::xml_node) { lu.append_child("EXTRA").text().set("x"); }),
       kBadXml, true},
      {"a field misnamed",
       definition([](pugi::xml_node lu, pugi::xml_node) { lu.child("QUICK_DESC").set_name("QUICK_DESCRIPTION"); }),
       kBadXml, true},
      {"a feature with two children",
       definition([&](pugi::xml_node, pugi::xml_node fs) { feature(1)(fs).remove_child("KEY_DESC"); }), kBadXml, true},
      {"a feature with four children",
       definition([&](pugi::xml_node, pugi::xml_node fs) { feature(2)(fs).append_child("NOTE").text().set("x"); }),
       kBadXml, true},
      {"definition.xml not XML", members(WithMember(SampleMembers(), QStringLiteral("definition.xml"), "<g2_server_lu>")),
       kBadXml, true},
      {"no collector member", members(WithoutMember(SampleMembers(), QStringLiteral("collector"))),
       QStringLiteral("the package has no member 'collector' Could not extract files to ") + temp, false},
      {"no definition.xml", members(WithoutMember(SampleMembers(), QStringLiteral("definition.xml"))),
       QStringLiteral("no member 'definition.xml' Could not extract files to ") + temp, false},
      {"no help.chm", members(WithoutMember(SampleMembers(), QStringLiteral("help.chm"))),
       QStringLiteral("no member 'help.chm' Could not extract files to ") + definitionFolder, false},
      {"no Browser.exe", members(WithoutMember(SampleMembers(), QStringLiteral("Browser.exe"))),
       QStringLiteral("no member 'Browser.exe' Could not extract files to ") + definitionFolder, false},
      {"Browser.exe only in a folder",
       members(WithMember(WithoutMember(SampleMembers(), QStringLiteral("Browser.exe")), QStringLiteral("bin/Browser.exe"),
                          "MZ")),
       QStringLiteral("no member 'Browser.exe'"), false},
      {"an empty version", hostileMember("version", ""), kBadIdentity, true},
      {"not a zip archive", raw("collector\r\n52904\r\n"), QStringLiteral("Not a zip archive"), false},
      {"no package at all", [this] { QFile::remove(packagePath()); }, QStringLiteral("Could not extract files to ") + temp,
       false},
      {"help.chm over 64 MB", members(WithMember(SampleMembers(), QStringLiteral("help.chm"), huge)),
       QStringLiteral("more than the 64 MB a package member may hold Could not extract files to ") + definitionFolder,
       false, "52904/1033/1.0/help.chm"},
      {"collector id leading out", hostileMember("collector", "../../outside"), folderMessage, false},
      {"collector id with a backslash", hostileMember("collector", "..\\outside"), folderMessage, false},
      {"locale with a slash", hostileMember("locale", "10/33"), folderMessage, false},
      {"version \"..\"", hostileMember("version", ".."), folderMessage, false},
      {"version leading up", hostileMember("version", "1.0/../../../.."), folderMessage, false},
      {"absolute collector id", hostileMember("collector", "/tmp/outside"), folderMessage, false},
  };
  for (const Case& c : cases) {
    // Names the failing case in every expectation below.
    SCOPED_TRACE(c.name);
    c.write();
    // temp is emptied before each upload, so absentAfter and StrayEntries see only this case's
    // leftovers.
    ASSERT_TRUE(QDir(temp).removeRecursively());
    // Cleared so the message checks and the success check below see only this upload.
    host_->ClearLog();
    const UploadRun run = Upload(packagePath());
    EXPECT_FALSE(run.ok);
    if (c.whole) {
      EXPECT_TRUE(Shown(c.message)) << host_->logLines().join('\n').toStdString();
    } else {
      EXPECT_TRUE(LoggedContaining(c.message)) << host_->logLines().join('\n').toStdString();
    }
    // No refusal may log success as well.
    EXPECT_FALSE(host_->Logged(QStringLiteral("Upload Successful")));
    // The database must match the snapshot taken before the loop, the earlier version and HELP.CHM
    // row included.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(StrayEntries().isEmpty()) << StrayEntries().join(' ').toStdString();
    if (c.absentAfter) {
      // The oversized help.chm must leave no partial file in the definition folder.
      EXPECT_FALSE(QFileInfo::exists(temp + QLatin1Char('/') + QLatin1String(c.absentAfter)));
    }
  }
}

TEST_P(DefUploadTest, ExistingFileRowKeepsItsIdAndGetsTheNewData) {
  host_->RootExec("insert into FILES (DIRNAME, FILENAME, FILEDATA, AUDITUSER) values (?, 'HELP.CHM', ?, 'EARLIER')",
                  {kSampleDir, QByteArray("earlier help")});
  // The ID the host gave the earlier row; the upload must reuse it rather than add a second
  // HELP.CHM.
  const QString earlierId = host_->RootValue("select ID from FILES where FILENAME = 'HELP.CHM'").toString();
  const UploadRun run = Upload(SamplePackagePath());
  ASSERT_TRUE(run.ok) << run.problem.toStdString();
  EXPECT_EQ(run.uploaded.helpFileId, earlierId);
  // Still a single HELP.CHM row after the upload.
  EXPECT_EQ(host_->RootValue("select count(*) from FILES where FILENAME = 'HELP.CHM'").toInt(), 1);
  // Bound as an integer, because the ID column is compared numerically while the run reports it as
  // text.
  EXPECT_EQ(host_->RootValue("select FILEDATA from FILES where ID = ?", {earlierId.toInt()}).toByteArray(),
            Member(SampleMembers(), QStringLiteral("help.chm")));
  // The audit user is replaced by the upload's own user.
  EXPECT_EQ(host_->RootValue("select AUDITUSER from FILES where ID = ?", {earlierId.toInt()}).toString(),
            QStringLiteral("VIA_M30871"));
  // The definition row points at the reused ID.
  EXPECT_EQ(host_->RootValue("select CHM_FILE_ID from g2_Server_LU").toString(), earlierId);
}

// A statement the host refuses after the first writes: everything of the upload is undone,
// the earlier data of an overwritten FILES row included.
TEST_P(DefUploadTest, DatabaseErrorHalfWayLeavesTheHostAsItWas) {
  host_->RootExec("insert into FILES (DIRNAME, FILENAME, FILEDATA, AUDITUSER) values (?, 'HELP.CHM', ?, 'EARLIER')",
                  {kSampleDir, QByteArray("earlier help")});
  // SQLite triggers raise the error in their own body; PostgreSQL triggers need a function,
  // created once here for all cases.
  const bool sqlite = GetParam() == HostEngine::SQLite;
  if (!sqlite) {
    host_->RootExec("create function refuse_in_test() returns trigger language plpgsql as $$ begin "
                    "raise exception 'refused by the test host'; end $$");
  }
  const struct Case {
    const char* name;
    const char* sqliteTrigger;
    const char* postgresTrigger;
    const char* table;
    // Part of the logged message that names the step that failed.
    QString message;
  } cases[] = {
      {"the second feature",
       "create trigger refuse_in_test before insert on g2_LU_F_LU when NEW.KEYVALUE = 'SOURCETAG_CONTAINS_SERVER' "
       "begin select raise(abort, 'refused by the test host'); end",
       "create trigger refuse_in_test before insert on g2_LU_F_LU for each row when (NEW.KEYVALUE = "
       "'SOURCETAG_CONTAINS_SERVER') execute function refuse_in_test()",
       "g2_LU_F_LU", QStringLiteral(" Could not insert recordes into g2_lu or g2_lu_f_lu.")},
      {"the browser file",
       "create trigger refuse_in_test before insert on FILES when NEW.FILENAME = 'BROWSER.EXE' "
       "begin select raise(abort, 'refused by the test host'); end",
       "create trigger refuse_in_test before insert on FILES for each row when (NEW.FILENAME = 'BROWSER.EXE') "
       "execute function refuse_in_test()",
       "FILES", QStringLiteral("Browser File was not uploaded to the database properly. Action Aborted")},
      {"the definition row",
       "create trigger refuse_in_test before insert on g2_Server_LU begin select raise(abort, 'refused by the test "
       "host'); end",
       "create trigger refuse_in_test before insert on g2_Server_LU for each row execute function refuse_in_test()",
       "g2_Server_LU", QStringLiteral(" Could not insert recordes into g2_lu or g2_lu_f_lu.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case installs one trigger and drops it at the end, so in each run only that one insert
    // fails.
    host_->RootExec(QLatin1String(sqlite ? c.sqliteTrigger : c.postgresTrigger));
    // Taken with the trigger in place, so the schema part of the snapshot matches after the
    // rollback.
    const std::string before = Snapshot();
    host_->ClearLog();
    const UploadRun run = Upload(SamplePackagePath());
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(LoggedContaining(c.message)) << host_->logLines().join('\n').toStdString();
    // The host's own error text is passed up in run.problem.
    EXPECT_TRUE(run.problem.contains(QStringLiteral("refused by the test host"))) << run.problem.toStdString();
    EXPECT_EQ(Snapshot(), before);
    // PostgreSQL needs the table's name to drop a trigger; SQLite does not.
    host_->RootExec(sqlite ? QStringLiteral("drop trigger refuse_in_test")
                           : QStringLiteral("drop trigger refuse_in_test on ") + QLatin1String(c.table));
  }
}

TEST_P(DefUploadTest, MenuCommandConnectsThenAsksForThePackage) {
  QStringList calls;
  CommonDefUpload::Seams seams;
  // choosePackage returns an empty path here, so the upload ends without writing anything.
  seams.choosePackage = [&](const QString& start) {
    calls << QStringLiteral("choose ") + start;
    return QString();
  };
  // Records each change of the busy state in calls, in order, next to the choices.
  seams.setBusy = [&](bool busy) { calls << (busy ? QStringLiteral("busy") : QStringLiteral("idle")); };

  CommonDefUpload cancelled(Context(), OpenContext(), seams);
  EXPECT_FALSE(cancelled.UploadCurrentDefinition());
  // The dialog starts in the program folder, and busy is never set when no package is chosen.
  EXPECT_EQ(calls, QStringList{QStringLiteral("choose ") + programFolder()});
  EXPECT_EQ(Rows(QStringLiteral("FILES")), 0);

  calls.clear();
  seams.choosePackage = [&](const QString&) {
    calls << QStringLiteral("choose");
    return SamplePackagePath();
  };
  CommonDefUpload chosen(Context(), OpenContext(), seams);
  EXPECT_TRUE(chosen.UploadCurrentDefinition()) << chosen.problem().toStdString();
  // Busy is set after the choice and cleared after the upload.
  EXPECT_EQ(calls, (QStringList{QStringLiteral("choose"), QStringLiteral("busy"), QStringLiteral("idle")}));
  EXPECT_EQ(Rows(QStringLiteral("g2_Server_LU")), 1);

  // No host: the connection message, and nobody is asked for a file.
  calls.clear();
  // With the data source broken, the connection fails before any seam is called.
  host_->BreakDataSource();
  host_->ClearLog();
  CommonDefUpload unreachable(Context(), OpenContext(), seams);
  EXPECT_FALSE(unreachable.UploadCurrentDefinition());
  EXPECT_TRUE(calls.isEmpty());
  // The connection failure is logged as an error message.
  EXPECT_TRUE(LoggedContaining(QStringLiteral("0|Error :\n"))) << host_->logLines().join('\n').toStdString();
  // Restored so that later queries reach the host again.
  host_->RestoreDataSource();
}

TEST_P(DefUploadTest, FileUploadOnItsOwnConnection) {
  const QString local = QDir(programFolder()).filePath(QStringLiteral("manual.pdf"));
  const auto write = [&](const QByteArray& bytes) {
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  // The length 13 is given explicitly; the char* constructor alone would stop at the embedded zero
  // byte.
  write(QByteArray("first\0version", 13));
  QString id;
  ASSERT_TRUE(UploadFileBlob(Context(), OpenContext(), local, QStringLiteral("docs"), QStringLiteral("Manual.pdf"), &id));
  // kFailedFileId is the ID UploadFileBlob reports when it fails.
  EXPECT_NE(id, QLatin1String(kFailedFileId));
  write("second");
  QString again;
  // Folder and file names differ from the first upload only in case, yet the same row is found and
  // given the new data.
  ASSERT_TRUE(UploadFileBlob(Context(), OpenContext(), local, QStringLiteral("DOCS"), QStringLiteral("manual.PDF"), &again));
  EXPECT_EQ(again, id);
  // The row is stored under upper-case DIRNAME and FILENAME.
  EXPECT_EQ(host_->RootValue("select FILEDATA from FILES where DIRNAME = 'DOCS' and FILENAME = 'MANUAL.PDF'").toByteArray(),
            QByteArray("second"));

  QString missing;
  EXPECT_FALSE(UploadFileBlob(Context(), OpenContext(), local + QStringLiteral(".gone"), QStringLiteral("docs"),
                              QStringLiteral("gone.pdf"), &missing));
  // A file that cannot be read yields kFailedFileId.
  EXPECT_EQ(missing, QLatin1String(kFailedFileId));
  // The failed upload added no row.
  EXPECT_EQ(Rows(QStringLiteral("FILES")), 1);
}

// Every TEST_P runs once against SQLite and once against PostgreSQL, with names from
// HostEngineNamer.
INSTANTIATE_TEST_SUITE_P(Hosts, DefUploadTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         HostEngineNamer());

}  // namespace
}  // namespace qor::test
