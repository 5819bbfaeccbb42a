#pragma once
// A file written whole or not at all while its bytes are still being made: they go to a
// temporary file in the target's folder as they come; commit() flushes that file and renames
// it over the target, so a reader or a crash sees the old file or the new one, never a torn one.
// Destroyed (or given up) before commit(), the temporary file is removed and the target stays as
// it was. The first failure (the temporary file cannot be made, a write fails) is kept: later
// bytes are dropped, and commit() fails with it.
#include <QSaveFile>
#include <QString>
#include <memory>
#include <string_view>

namespace qor {

class AtomicTextFile {
 public:
  explicit AtomicTextFile(const QString& path);
  ~AtomicTextFile();
  AtomicTextFile(const AtomicTextFile&) = delete;
  AtomicTextFile& operator=(const AtomicTextFile&) = delete;

  void write(std::string_view bytes);
  // True when the file now holds the bytes written; *error (when given) says why not.
  bool commit(QString* error);

 private:
  void fail();

  QSaveFile file_;
  bool failed_ = false;
  QString error_;
};

}  // namespace qor
