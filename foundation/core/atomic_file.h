#pragma once
// Atomic file write: the bytes go to a temporary file in the target's folder, are flushed and
// then renamed over the target, so a reader or a crash sees the old file or the new one,
// never a torn one.
#include <QByteArray>
#include <QString>

namespace qor {

// Returns true on success; on failure the target is untouched and *error (when given) says why.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace qor
