/*
 * Reads named members out of a zip archive with libzip and copies each one to a file. open() keeps
 * the archive handle in archive_, whose Closer discards it; extract() needs that handle, finds the
 * member, checks its size, then streams it through a QSaveFile, so the target appears only on
 * commit. Each call first clears error_, and every failure goes through fail(), which records a
 * number and a text and answers false.
 */
#include "importer/target/definition_upload/definition_package.h"

#include <zip.h>

#include <QFile>
#include <QSaveFile>
#include <array>

namespace qor {
namespace {

// Turns a libzip error code into libzip's own message, through a temporary zip_error_t that is
// released again.
QString LibzipText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

// Whole mebibytes, rounded down: kMaxMemberBytes (67108864) gives "64".
QString MegaBytes(int64_t bytes) { return QString::number(bytes / (1024 * 1024)); }

}  // namespace

void DefinitionPackage::Closer::operator()(zip* archive) const {
  // Opened read-only: nothing to write back.
  zip_discard(archive);
}

DefinitionPackage::DefinitionPackage() = default;
DefinitionPackage::~DefinitionPackage() = default;

bool DefinitionPackage::fail(int number, const QString& description) {
  error_ = PackageError{number, description};
  return false;
}

bool DefinitionPackage::open(const QString& path) {
  error_ = {};
  // Any archive opened before is discarded first, so a failed open leaves no archive and a later
  // extract() fails with kNotOpen.
  archive_.reset();
  path_ = path;
  int code = ZIP_ER_OK;
  zip* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
  if (!archive) return fail(code, LibzipText(code) + QStringLiteral(": ") + path);
  archive_.reset(archive);
  return true;
}

bool DefinitionPackage::extract(const QString& member, const QString& targetPath) {
  error_ = {};
  if (!archive_) return fail(PackageErrorNumber::kNotOpen, QStringLiteral("No definition package is open"));
  const QByteArray name = member.toUtf8();
  // ZIP_FL_NOCASE compares the whole stored name, folder part included, without regard to case:
  // "collector" matches "COLLECTOR" but not "sub/collector".
  const zip_int64_t index = zip_name_locate(archive_.get(), name.constData(), ZIP_FL_NOCASE);
  if (index < 0) {
    return fail(ZIP_ER_NOENT, LibzipText(ZIP_ER_NOENT) + QStringLiteral(": the package has no member '") + member +
                                  QStringLiteral("'"));
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    const int code = zip_error_code_zip(zip_get_error(archive_.get()));
    return fail(code, LibzipText(code) + QStringLiteral(": member '") + member + QStringLiteral("'"));
  }
  const auto tooLarge = [&](const QString& size) {
    return fail(PackageErrorNumber::kMemberTooLarge, QStringLiteral("The member '%1' of the package holds %2, more "
                                                                    "than the %3 MB a package member may hold")
                                                         .arg(member, size, MegaBytes(kMaxMemberBytes)));
  };
  // The header size counts only when libzip marks it valid; a claim above the bound is refused
  // before any file is created.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(kMaxMemberBytes)) {
    return tooLarge(QStringLiteral("%1 bytes").arg(stat.size));
  }

  zip_file_t* file = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(archive_.get()));
    return fail(code, LibzipText(code) + QStringLiteral(": member '") + member + QStringLiteral("'"));
  }
  // Closes the member on every return below.
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closeFile(file, &zip_fclose);

  QSaveFile out(targetPath);
  if (!out.open(QIODevice::WriteOnly)) {
    return fail(PackageErrorNumber::kCannotWrite,
                QStringLiteral("Cannot write %1: %2").arg(targetPath, out.errorString()));
  }
  std::array<char, 64 * 1024> buffer;
  int64_t total = 0;
  for (;;) {
    const zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
    if (read < 0) {
      const int code = zip_error_code_zip(zip_file_get_error(file));
      // cancelWriting() keeps the unfinished temporary file from replacing targetPath.
      out.cancelWriting();
      return fail(code, LibzipText(code) + QStringLiteral(": member '") + member + QStringLiteral("'"));
    }
    if (read == 0) break;
    // With the 64 MiB bound, the chunk that takes total past 67108864 bytes is refused before it
    // is written.
    total += read;
    // The header's size is the archive's claim only; the bound holds for what is really read.
    if (total > kMaxMemberBytes) {
      out.cancelWriting();
      return tooLarge(QStringLiteral("more than %1 bytes").arg(kMaxMemberBytes));
    }
    if (out.write(buffer.data(), read) != read) {
      out.cancelWriting();
      return fail(PackageErrorNumber::kCannotWrite,
                  QStringLiteral("Cannot write %1: %2").arg(targetPath, out.errorString()));
    }
  }
  // Only commit() puts the finished file in place at targetPath; a failure here leaves any earlier
  // file there untouched.
  if (!out.commit()) {
    return fail(PackageErrorNumber::kCannotWrite, QStringLiteral("Cannot write %1: %2").arg(targetPath, out.errorString()));
  }
  return true;
}

}  // namespace qor
