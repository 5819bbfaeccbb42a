#pragma once
// Names that must be pasted into SQL text (tables, columns, procedures) cannot be bound as
// parameters; they are checked instead. A safe name is a plain identifier (a letter or "_",
// then letters, digits, "_", "$" or "#"), optionally qualified with "." ("dbo.FloatTable"), or
// one double-quoted name without quotes inside ("USER").
#include <QString>

namespace qor::db {

bool isSafeIdentifier(const QString& name);

}  // namespace qor::db
