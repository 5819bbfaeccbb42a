/*
 * Builds the location path by walking the LOCATION table upward from the given id, one
 * parameterised query per level. Each name is prepended, so the result reads from the top down.
 * Every failure logs through fail and returns the empty text, so a caller can tell a failure from
 * a location-less variable only by the log.
 */
#include "importer/core/picker/location_path.h"

#include <QSet>
#include <QStringList>

#include "foundation/db/db_error.h"
#include "foundation/db/query.h"
#include "common/value_conversions.h"
#include "importer/target/host_context.h"

namespace qor {
namespace {

// The id as a whole number; nullopt for anything else ("3.5", "abc", "1; drop table").
std::optional<int32_t> WholeLocationId(const QString& text) {
  const std::optional<double> n = NumberOfText(text);
  if (!n) return std::nullopt;
  const std::optional<int32_t> id = ToInt32(*n);
  // A value that does not convert back to itself, such as 3.5, is rejected, while "3.0" is
  // accepted as 3.
  if (!id || static_cast<double>(*id) != *n) return std::nullopt;
  return id;
}

bool NamesNoLocation(int32_t id) { return id == 0 || id == -1; }

}  // namespace

QString GetLocationPath(const QString& locationId, db::Connection& connection, const HostContext& context) {
  const QString trimmed = locationId.trimmed();
  // Only these exact texts are caught here; "0.0" parses to 0, and the loop below then ends before
  // any query with the same empty path.
  if (trimmed.isEmpty() || trimmed == QLatin1String("0") || trimmed == QLatin1String("-1")) return QString();

  const auto fail = [&context](const db::DbError& error) {
    context.Log(QStringLiteral("Error found in Util.GetLocationPath. Error: ") + error.number + QStringLiteral("\n") +
                    error.description,
                0);
    return QString();
  };
  const auto general = [](const QString& description) {
    return db::DbError::make(QString::fromLatin1(db::SqlState::kGeneral), description);
  };

  std::optional<int32_t> id = WholeLocationId(trimmed);
  if (!id) return fail(general(QStringLiteral("The location id '%1' is not a whole number").arg(trimmed)));
  QStringList names;  // from the location up to the top
  // Ids already queried; meeting one again means PARENTID forms a cycle, which would otherwise
  // loop forever.
  QSet<int32_t> visited;
  db::Query q(connection);
  while (id && !NamesNoLocation(*id)) {
    if (visited.contains(*id)) {
      return fail(general(QStringLiteral("The parents of location %1 lead back to location %2").arg(trimmed).arg(*id)));
    }
    visited.insert(*id);
    if (!q.exec(QStringLiteral("Select LOCATION,LOCID,PARENTID FROM LOCATION WHERE LOCID = ?"), {*id})) {
      return fail(q.lastError());
    }
    if (!q.next()) return fail(general(QStringLiteral("Location %1 does not exist").arg(*id)));
    names.prepend(TextOf(q.value(0)));
    const QVariant parent = q.value(2);
    // A null parent ends the walk at the top; a parent of 0 or -1 ends it through the loop
    // condition instead.
    if (parent.isNull()) break;
    const int32_t child = *id;
    id = WholeLocationId(TextOf(parent));
    if (!id) return fail(general(QStringLiteral("The parent of location %1 is not a location id").arg(child)));
  }
  return names.join(QLatin1Char('\\'));
}

}  // namespace qor
