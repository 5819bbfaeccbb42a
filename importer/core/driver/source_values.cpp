/*
 * Converts one host column value to a SourceValue: null or invalid becomes missing, integer and
 * floating types become a number, and anything else becomes its text.
 */
#include "importer/core/driver/source_values.h"

#include <QMetaType>

namespace qor {

SourceValue SourceValueOfColumn(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return SourceValue();
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
      return SourceValue(value.toDouble());
    default:
      return SourceValue(value.toString());
  }
}

}  // namespace qor
