#pragma once
// GetLocationPath: where a host variable sits in the plant, for the variable picker's "Location
// Path" column. The host's LOCATION table (LOCID, LOCATION, PARENTID; root schema) is a tree; the
// path is the LOCATION names from the top of the tree down to the given location, joined by
// backslashes: "North Plant\Feed Area\Pump 3".
//   - The ids "0", "-1" and the empty text (blanks ignored) name no location: empty, no query.
//   - The walk goes up PARENTID until it is null; a parent of 0 or -1 also ends it, as those ids
//     name no location. A null LOCATION counts as an empty name.
//   - An id that is not a whole number, a location that does not exist (the given one or a parent
//     on the way), a PARENTID chain that comes back to itself and a failing query give the empty
//     text and the level-0 line "Error found in Util.GetLocationPath. Error: " + number + a line
//     break + description.
// The id is bound as a parameter, never pasted into the statement.
#include <QString>

namespace qor {

struct HostContext;

namespace db {
class Connection;
}

QString GetLocationPath(const QString& locationId, db::Connection& connection, const HostContext& context);

}  // namespace qor
