#pragma once
// CommonTypeVar: the variable records of one import, keyed by facility id + "~" + variable id
// (upper case). The database side builds each record (CommonTypeVarRec::FromVardescRow) and
// adds it; a variable without a record is skipped by the import driver.
#include <QString>
#include <cstdint>

#include "foundation/config/hash_table.h"
#include "importer/core/common_type_var_rec.h"

namespace qor {

class CommonTypeVar {
 public:
  // Empties the table and sizes it for the gathered variables (twice as many buckets).
  void Reset(int32_t totalVariables);
  static QString KeyOf(const QString& facilityId, int32_t variableId);
  bool HasRecord(const QString& facilityId, int32_t variableId) const;
  // Adds the record unless the variable already has one (then False and nothing changes).
  bool AddRecord(const QString& facilityId, int32_t variableId, const CommonTypeVarRec& record);
  // The record, or nullptr when the variable has none. Valid until the table changes.
  const CommonTypeVarRec* GetVarRecord(const QString& facilityId, int32_t variableId) const;
  int32_t Count() const { return records_.Count(); }

 private:
  HashTable<CommonTypeVarRec> records_;
};

}  // namespace qor
