#pragma once
// DefinitionPackage: a collector definition package (a zip archive) opened read-only, from which
// members are taken by the fixed names the caller asks for. The name a member carries inside the
// archive never becomes a path: the member is found by comparing its whole name (top level, case
// ignored) with the name asked for, and written to the file the caller names. Anything else in
// the archive is never read.
//
// A member larger than kMaxMemberBytes is refused before anything is written, and reading stops at
// that bound whatever the archive's headers claim. A target file is written whole or not at all
// (written beside it and renamed over it).
//
// Failures leave lastError(): libzip's error number and text where libzip failed (not a zip
// archive, no such member, a damaged member ...), the numbers of PackageErrorNumber for the
// checks of its own. text() is "number - description".
#include <QString>
#include <cstdint>
#include <memory>

struct zip;

namespace qor {

namespace PackageErrorNumber {
// Outside libzip's own numbers (0 to a few dozen).
constexpr int kMemberTooLarge = 31001;
constexpr int kCannotWrite = 31002;
constexpr int kNotOpen = 31003;
}  // namespace PackageErrorNumber

struct PackageError {
  int number = 0;
  QString description;

  bool isSet() const { return number != 0 || !description.isEmpty(); }
  QString text() const { return QStringLiteral("%1 - %2").arg(number).arg(description); }
};

class DefinitionPackage {
 public:
  // A definition package holds a help file and a small program; nothing in it comes near this.
  static constexpr int64_t kMaxMemberBytes = 64LL * 1024 * 1024;

  DefinitionPackage();
  ~DefinitionPackage();
  DefinitionPackage(const DefinitionPackage&) = delete;
  DefinitionPackage& operator=(const DefinitionPackage&) = delete;

  // Opens the archive; false when it cannot be read or is not a zip archive.
  bool open(const QString& path);
  // Writes the member named into targetPath (its folder must exist). False when the archive has
  // no such member, the member is too large or damaged, or the file cannot be written.
  bool extract(const QString& member, const QString& targetPath);

  const PackageError& lastError() const { return error_; }

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };

  bool fail(int number, const QString& description);

  std::unique_ptr<zip, Closer> archive_;
  QString path_;
  PackageError error_;
};

}  // namespace qor
