#pragma once
// BLOB_IO: stores a local file in the host's file table FILES. The row is named by a directory
// and a file name, both upper-cased; an existing row of that name gets the new data and keeps its
// ID, otherwise a row is added and the host generates its ID. AUDITUSER and AUDITTIMESTAMP record
// who stored it and when (the context's audit user and clock). The file is read whole; one larger
// than kMaxBlobFileBytes is refused. The answer is the row's ID as text, "-1" on failure.
//
// StoreFileBlob() works on an open root connection inside the caller's transaction (the
// definition upload); UploadFileBlob() opens its own root connection the way the definition
// upload does, with the same messages, and stores the file on it.
#include <QString>
#include <cstdint>

#include "importer/target/connection/open_connection.h"
#include "importer/target/host_context.h"

namespace qor {

namespace db {
class Connection;
}

inline constexpr int64_t kMaxBlobFileBytes = 64LL * 1024 * 1024;
// The ID answered when nothing was stored.
inline constexpr const char* kFailedFileId = "-1";

// *why says what failed (a missing or unreadable file, the database's error).
QString StoreFileBlob(db::Connection& rootConnection, const HostContext& context, const QString& localPath,
                      const QString& dirName, const QString& fileName, QString* why);

bool UploadFileBlob(const HostContext& context, const OpenConnectionContext& openContext, const QString& localPath,
                    const QString& dirName, const QString& fileName, QString* fileId);

}  // namespace qor
