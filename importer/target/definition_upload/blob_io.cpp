/*
 * Saves a local file's bytes into a FILES row keyed by upper-cased directory and file name, and
 * answers the row's ID. StoreFileBlob checks the file, reads it whole, then finds or adds the row
 * through a row editor and saves it. UploadFileBlob first prepares and opens a root connection,
 * reporting failures by message box or log. Every failure answers the "-1" ID together with a
 * reason.
 */
#include "importer/target/definition_upload/blob_io.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/db/connection.h"
#include "foundation/db/row_editor.h"
#include "foundation/db/sql_values.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/target/connection/connection_manager.h"

namespace qor {
namespace {

const QString kFailedId = QLatin1String(kFailedFileId);

}  // namespace

QString StoreFileBlob(db::Connection& rootConnection, const HostContext& context, const QString& localPath,
                      const QString& dirName, const QString& fileName, QString* why) {
  const QFileInfo info(localPath);
  if (!info.isFile()) {
    *why = QStringLiteral("the file %1 does not exist").arg(localPath);
    return kFailedId;
  }
  // The limit is 67108864 bytes; the message divides it back to 64 MB, so a 70000000-byte file is
  // reported against 64 MB.
  if (info.size() > kMaxBlobFileBytes) {
    *why = QStringLiteral("the file %1 holds %2 bytes, more than the %3 MB a stored file may hold")
               .arg(localPath)
               .arg(info.size())
               .arg(kMaxBlobFileBytes / (1024 * 1024));
    return kFailedId;
  }
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("the file %1 cannot be read: %2").arg(localPath, file.errorString());
    return kFailedId;
  }
  const QByteArray data = file.readAll();
  file.close();

  // Upper-casing makes help.chm and HELP.CHM name the same row.
  const QString dir = dirName.toUpper();
  const QString name = fileName.toUpper();
  db::RowEditor row(rootConnection);
  if (!row.open(QStringLiteral("FILES"), {{QStringLiteral("DIRNAME"), dir}, {QStringLiteral("FILENAME"), name}},
                {QStringLiteral("ID"), QStringLiteral("DIRNAME"), QStringLiteral("FILENAME")})) {
    *why = row.lastError().text();
    return kFailedId;
  }
  // A new row gets its ID from the host. An existing row keeps its ID, directory and file name,
  // and only the audit columns and the data change below.
  if (!row.found()) {
    row.addNew();
    row.setGeneratedColumn(QStringLiteral("ID"));
    row.setValue(QStringLiteral("DIRNAME"), dir);
    row.setValue(QStringLiteral("FILENAME"), name);
  }
  row.setValue(QStringLiteral("AUDITUSER"), context.AuditUserName());
  row.setValue(QStringLiteral("AUDITTIMESTAMP"), db::dateValue(context.Now()));
  row.setValue(QStringLiteral("FILEDATA"), data);
  if (!row.save()) {
    *why = row.lastError().text();
    return kFailedId;
  }
  // The ID is read after save, since a new row's generated ID is known only then.
  const QVariant id = row.value(QStringLiteral("ID"));
  if (id.isNull() || !id.isValid()) {
    *why = QStringLiteral("the host gave the stored file no ID");
    return kFailedId;
  }
  return id.toString();
}

bool UploadFileBlob(const HostContext& context, const OpenConnectionContext& openContext, const QString& localPath,
                    const QString& dirName, const QString& fileName, QString* fileId) {
  *fileId = kFailedId;
  const std::unique_ptr<db::Connection> connection = context.PrepareRootConnection();
  // Messages go to the box when the context has one, otherwise to the log at level 0.
  const auto say = [&](const QString& prompt, const std::optional<QString>& title = std::nullopt) {
    if (context.msgBox) {
      context.msgBox->QorMsgBox(prompt, MsgBox::kExclamation, title);
    } else {
      context.Log(prompt, 0);
    }
  };
  if (!connection) {
    say(QStringLiteral("Unable to init Zintra Connection Manager"));
    return false;
  }
  QString errorText;
  if (!OpenConnection(*connection, errorText, openContext)) {
    say(QStringLiteral("Error :\n") + errorText, QStringLiteral("Failed to connect to Zintra"));
    return false;
  }
  QString why;
  *fileId = StoreFileBlob(*connection, context, localPath, dirName, fileName, &why);
  if (*fileId == kFailedId) {
    context.Log(QStringLiteral("ERROR: UploadFileBlob() ") + why, 0);
    return false;
  }
  return true;
}

}  // namespace qor
