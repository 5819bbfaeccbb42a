/*
 * Turns the output parameters of an executed seek call into a SeekRow, checking each value that
 * must convert. The first parameter that does not convert yields a DbError named after it and no
 * row, so the caller's outputs stay untouched. Deliver then copies only the extras the caller
 * asked for.
 */
#include "importer/target/seek_outputs.h"

#include "foundation/db/procedure_call.h"
#include "foundation/db/sql_values.h"

namespace qor {
namespace {

// Error numbers of the two ways a value fails to convert.
constexpr const char* kInvalidUseOfNull = "94";
constexpr const char* kTypeMismatch = "13";

// Null or invalid reads as 0 and succeeds. Anything else goes through a double and fails outside
// the int32 range, e.g. 3000000000. A fraction is cut toward zero, so 2.9 gives 2.
bool ReadInt(const QVariant& v, int32_t* out) {
  if (v.isNull() || !v.isValid()) {
    *out = 0;
    return true;
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || d < INT32_MIN || d > INT32_MAX) return false;
  *out = static_cast<int32_t>(d);
  return true;
}

}  // namespace

db::DbError ConversionError(const QString& procedure, const QString& parameter, const QString& what) {
  // An empty description means the value was null, which gives the null error. Otherwise the
  // mismatch error quotes the value: parameter status of procedure P described as x gives "Type
  // mismatch (status of P is x)".
  const bool isNull = what.isEmpty();
  return db::DbError::make(QString::fromLatin1(isNull ? kInvalidUseOfNull : kTypeMismatch),
                           isNull ? QStringLiteral("Invalid use of Null (%1 of %2)").arg(parameter, procedure)
                                  : QStringLiteral("Type mismatch (%1 of %2 is %3)").arg(parameter, procedure, what));
}

std::optional<SeekRow> SeekRow::Read(const db::ProcedureCall& call, bool withDateOut, db::DbError* error) {
  const QString procedure = call.procedure();
  // A null or invalid value is described as empty so ConversionError picks the null error; any
  // other value is shown as its SQL literal.
  auto fail = [&](const char* parameter, const QVariant& v) -> std::optional<SeekRow> {
    *error = ConversionError(procedure, QString::fromLatin1(parameter),
                             v.isNull() || !v.isValid() ? QString() : db::sqlLiteral(v));
    return std::nullopt;
  };
  SeekRow row;
  const QVariant value = call.value(QStringLiteral("curvalue_3"));
  bool ok = false;
  // The value is mandatory: null fails here instead of reading as 0 the way status and forced do.
  if (value.isNull() || !value.isValid()) return fail("curvalue_3", value);
  row.value = value.toDouble(&ok);
  if (!ok) return fail("curvalue_3", value);

  const QVariant text = call.value(QStringLiteral("textvalue_4"));
  row.text = text.isNull() ? QString() : text.toString().trimmed();
  const QVariant user = call.value(QStringLiteral("audituser"));
  row.auditUser = user.isNull() ? QString() : user.toString().trimmed();

  const QVariant stamp = call.value(QStringLiteral("audittimestamp"));
  // A null time stamp leaves the default DateTime; only a present value that does not convert
  // fails.
  if (!stamp.isNull() && stamp.isValid()) {
    const auto d = db::toDateTime(stamp);
    if (!d) return fail("audittimestamp", stamp);
    row.auditTimeStamp = *d;
  }
  const QVariant status = call.value(QStringLiteral("status"));
  if (!ReadInt(status, &row.status)) return fail("status", status);
  const QVariant forced = call.value(QStringLiteral("forced"));
  if (!ReadInt(forced, &row.forced)) return fail("forced", forced);

  if (withDateOut) {
    const QVariant out = call.value(QStringLiteral("datestamp_out"));
    const auto d = db::toDateTime(out);
    if (!d) return fail("datestamp_out", out);
    row.dateOut = *d;
  }
  return row;
}

void SeekRow::Deliver(const SeekExtras& extras) const {
  if (extras.auditUser) *extras.auditUser = auditUser;
  if (extras.auditTimeStamp) *extras.auditTimeStamp = auditTimeStamp;
  if (extras.status) *extras.status = status;
  if (extras.forced) *extras.forced = forced;
}

}  // namespace qor
