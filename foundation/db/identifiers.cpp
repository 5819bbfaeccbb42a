/*
 * Accepts at most 128 characters matching either up to three dot-joined plain parts or one
 * double-quoted name.
 */
#include "foundation/db/identifiers.h"

#include <QRegularExpression>

namespace qor::db {

bool isSafeIdentifier(const QString& name) {
  static const QRegularExpression kName(
      QStringLiteral(R"(^(?:[A-Za-z_][A-Za-z0-9_$#]*\.){0,2}[A-Za-z_][A-Za-z0-9_$#]*$|^"[^"\x00]+"$)"));
  return name.size() <= 128 && kName.match(name).hasMatch();
}

}  // namespace qor::db
