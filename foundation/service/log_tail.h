#pragma once
// The pieces of the service log view: finding the service's current log through the handle file
// its logger keeps, reading the end of that log, and turning it newest line first.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace qor {

// The log file a handle file names: its first line, trimmed. Empty when the handle file is
// missing or unreadable. A relative path is taken from the handle file's folder.
QString readLogHandle(const QString& handlePath);

// The last `bytes` bytes of a file, the whole file when it is shorter; nothing for bytes <= 0.
// False when the file cannot be opened or read.
bool readFileTail(const QString& path, int64_t bytes, QByteArray* tail);

// A tail of UTF-8 text cut at a byte count: the bytes of a character cut at the front are dropped.
QString decodeTail(const QByteArray& bytes);

// The text split at CR LF pairs and rebuilt newest part first, each part followed by CR LF. A text
// ending with a line break gives a leading empty line; the empty text gives the empty text.
QString newestLinesFirst(const QString& text);

}  // namespace qor
