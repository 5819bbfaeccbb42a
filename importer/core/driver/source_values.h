#pragma once
// A host column value (range limits, deadband) as the source side takes it: null is missing,
// a number stays a number, anything else is handed over as its text.
#include <QVariant>

#include "importer/source/stats/source_value.h"

namespace qor {

SourceValue SourceValueOfColumn(const QVariant& value);

}  // namespace qor
