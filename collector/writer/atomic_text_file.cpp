#include "collector/writer/atomic_text_file.h"

namespace qor {

AtomicTextFile::AtomicTextFile(const QString& path) : file_(path) {
  // Never fall back to writing the target in place: that is the torn file this exists to avoid.
  file_.setDirectWriteFallback(false);
  if (!file_.open(QIODevice::WriteOnly)) fail();
}

// QSaveFile removes its temporary file when it is destroyed uncommitted.
AtomicTextFile::~AtomicTextFile() = default;

void AtomicTextFile::fail() {
  failed_ = true;
  error_ = file_.errorString();
  if (error_.isEmpty()) error_ = QStringLiteral("the file cannot be written");
  if (file_.isOpen()) file_.cancelWriting();
}

void AtomicTextFile::write(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  if (file_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) fail();
}

bool AtomicTextFile::commit(QString* error) {
  if (!failed_ && !file_.commit()) fail();
  if (!failed_) return true;
  if (error) *error = error_;
  return false;
}

}  // namespace qor
