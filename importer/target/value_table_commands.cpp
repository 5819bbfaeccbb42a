/*
 * Holds the state the value-table interfaces share and runs a prepared seek. Its outcome falls
 * into three cases: failure with lastError set, no row with NoMatch set, or a row that was read.
 */
#include "importer/target/value_table_commands.h"

#include "foundation/db/procedure_call.h"

namespace qor {

ValueTableCommands::ValueTableCommands() = default;
ValueTableCommands::~ValueTableCommands() = default;

bool ValueTableCommands::fail(const db::DbError& error) {
  error_ = error;
  return false;
}

bool ValueTableCommands::notBound() {
  return fail(db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral),
                                QStringLiteral("The value-table interface is not bound to a connection")));
}

void ValueTableCommands::unbind() {
  error_.clear();
  seek_.reset();
  write_.reset();
}

std::optional<std::optional<SeekRow>> ValueTableCommands::ExecuteSeek(bool withDateOut, bool* executed) {
  error_.clear();
  if (executed) *executed = false;
  if (!seek_) {
    notBound();
    return std::nullopt;
  }
  if (!seek_->execute()) {
    fail(seek_->lastError());
    return std::nullopt;
  }
  if (executed) *executed = true;
  // A null variable id marks no match, and the row's other outputs are then not read.
  if (seek_->value(QStringLiteral("varid_5")).isNull()) {
    noMatch_ = true;
    return std::optional<SeekRow>();
  }
  std::optional<SeekRow> row = SeekRow::Read(*seek_, withDateOut, &error_);
  // On a conversion failure, Read has already filled error_, and NoMatch keeps what the previous
  // seek set.
  if (!row) return std::nullopt;
  noMatch_ = false;
  return row;
}

}  // namespace qor
