/*
 * Sets up and runs the definition-upload tests. SetUp makes a host for the engine under test with
 * the facility PLANT1, then creates the program folder and the packages folder under the scratch
 * folder. Upload builds a CommonDefUpload from the host's context, with the program folder changed
 * to the scratch one, and a service-mode open context, then copies the result, problem and
 * uploaded record into an UploadRun. Snapshot and StrayEntries read back what an upload left: the
 * rows of three root tables, and any scratch entry other than the two folders made here.
 */
#include "tests/def_upload/def_upload_fixture.h"

#include <QDir>

#include "foundation/db/query.h"

namespace qor::test {
namespace {

// Null prints as "<null>", so it differs from an empty string. Byte arrays print as hex, e.g.
// bytes 0x01 0xFF as "01ff", so file data fits on one line.
QString Text(const QVariant& value) {
  if (value.isNull()) return QStringLiteral("<null>");
  if (value.typeId() == QMetaType::QByteArray) return QString::fromLatin1(value.toByteArray().toHex());
  return value.toString();
}

}  // namespace

void DefUploadTest::SetUp() {
  QString error;
  host_ = TargetTestHost::Make(GetParam(), {QStringLiteral("PLANT1")}, &error);
  ASSERT_TRUE(host_) << error.toStdString();
  // mkpath also succeeds when the folder already exists. The second call makes the packages folder
  // that packagePath points into.
  ASSERT_TRUE(QDir().mkpath(programFolder()));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(packagePath()).path()));
}

HostContext DefUploadTest::Context() {
  // Starts from the host's own context and changes only the program folder, so any file the upload
  // writes lands in scratch.
  HostContext context = host_->Context();
  context.programFolder = programFolder();
  return context;
}

OpenConnectionContext DefUploadTest::OpenContext() {
  OpenConnectionContext open;
  // Only serviceMode is set. The other fields keep their defaults.
  open.serviceMode = true;
  return open;
}

UploadRun DefUploadTest::Upload(const QString& path) {
  CommonDefUpload upload(Context(), OpenContext());
  UploadRun run;
  run.ok = upload.UploadDefinition(path);
  run.problem = upload.problem();
  run.uploaded = upload.uploaded();
  return run;
}

UploadRun DefUploadTest::UploadMembers(const PackageMembers& members) {
  // Every call writes to the same packagePath, so each upload replaces the package written before
  // it.
  WritePackage(packagePath(), members);
  return Upload(packagePath());
}

std::string DefUploadTest::Snapshot() {
  QStringList rows;
  auto root = host_->Root();
  EXPECT_TRUE(root);
  // The check uses EXPECT, not ASSERT, because the function returns a string. Without a root
  // connection it returns an empty snapshot.
  if (!root) return {};
  // Each query orders its rows by key, so two snapshots compare equal whatever order the rows were
  // written in.
  for (const char* sql : {"select ID, DIRNAME, FILENAME, FILEDATA, AUDITUSER, AUDITTIMESTAMP from FILES order by ID",
                          "select * from g2_Server_LU order by LU_ID, LU_VERSION, LU_LOCALE_ID",
                          "select * from g2_LU_F_LU order by LU_ID, LU_VERSION, LU_LOCALE_ID, KEYVALUE"}) {
    db::Query q(*root);
    EXPECT_TRUE(q.exec(QLatin1String(sql))) << q.lastError().text().toStdString();
    // Each query's text goes before its rows, so a difference shows which table it came from.
    rows << QLatin1String(sql);
    while (q.next()) {
      QStringList values;
      for (int c = 0; c < q.columnCount(); ++c) values << Text(q.value(c));
      rows << values.join(QLatin1Char('|'));
    }
  }
  return rows.join(QLatin1Char('\n')).toStdString();
}

QStringList DefUploadTest::StrayEntries() const {
  // Hidden is included, so dot files written beside the program folder are counted too.
  QStringList entries = QDir(scratch_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  entries.removeAll(QStringLiteral("program"));
  entries.removeAll(QStringLiteral("packages"));
  return entries;
}

}  // namespace qor::test
