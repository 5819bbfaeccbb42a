/*
 * Stores variable records in a hash table under KeyOf keys, so the facility id's case does not
 * matter; Reset sizes the table before records are added.
 */
#include "importer/core/common_type_var.h"

#include <algorithm>

namespace qor {

void CommonTypeVar::Reset(int32_t totalVariables) {
  // Example: 300 variables give 600 buckets; 0 or a negative count gives 1, and counts above
  // INT32_MAX/2 give INT32_MAX instead of overflowing.
  records_.SetSize(std::max<int32_t>(1, totalVariables > INT32_MAX / 2 ? INT32_MAX : totalVariables * 2));
}

QString CommonTypeVar::KeyOf(const QString& facilityId, int32_t variableId) {
  // E.g. "ab" and 7 give "AB~7".
  return (facilityId + QLatin1Char('~') + QString::number(variableId)).toUpper();
}

bool CommonTypeVar::HasRecord(const QString& facilityId, int32_t variableId) const {
  return records_.Exists(KeyOf(facilityId, variableId));
}

bool CommonTypeVar::AddRecord(const QString& facilityId, int32_t variableId, const CommonTypeVarRec& record) {
  const QString key = KeyOf(facilityId, variableId);
  if (key.isEmpty() || records_.Exists(key)) return false;
  records_.Add(key, record);
  return true;
}

const CommonTypeVarRec* CommonTypeVar::GetVarRecord(const QString& facilityId, int32_t variableId) const {
  return records_.find(KeyOf(facilityId, variableId));
}

}  // namespace qor
