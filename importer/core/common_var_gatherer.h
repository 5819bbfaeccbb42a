#pragma once
// CommonVarGatherer: the facilities and variables of one import, with the designated collector's
// facts. Variables are added per facility (ADHOCAddVariable: the facility id is upper-cased, a
// variable id is kept once per facility, in the order added); a facility appears only once it has
// a variable. The two-level cursor walks the facilities in the hash table's enumeration order and
// within a facility the variable ids in the order they were added:
//   for (g.MoveFirst(); !g.EOF_Facility(); g.MoveNext_Facility())
//     for (; !g.EOF_Variable(); g.MoveNext_Variable()) use(g.Current_Facility(), g.Current_Variable());
// The database side (reading g2_server, Facility and Vardesc) fills it through SetCollectorInfo
// and ADHOCAddVariable; FacilID2FacilNameHash maps facility ids to names.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/config/hash_table.h"
#include "importer/core/gatherer_rules.h"

namespace qor {

class CommonVarGatherer {
 public:
  CommonVarGatherer() = default;

  // Adds one (facility, variable) pair; an id already listed for the facility changes nothing.
  bool ADHOCAddVariable(const QString& facilityId, int32_t variableId);
  void Clear();
  int32_t TotalFacility() const { return facilities_.Count(); }
  int32_t TotalVariable() const { return totalVariables_; }

  void MoveFirst();
  void MoveNext_Facility();
  void MoveNext_Variable();
  bool EOF_Facility() const;
  bool EOF_Variable() const;
  QString Current_Facility() const;  // empty at EOF
  int32_t Current_Variable() const;  // 0 at EOF
  // The variable ids listed for a facility (any case), in the order added.
  QList<int32_t> VariablesOf(const QString& facilityId) const;

  // Facility id (upper case) -> facility name.
  HashTable<QString> FacilID2FacilNameHash;

  const CollectorInfo& collector() const { return collector_; }
  void SetCollectorInfo(const CollectorInfo& info) { collector_ = info; }
  void CopyCollectorInfo(const CommonVarGatherer& other) { collector_ = other.collector_; }
  int32_t CollectorID() const { return collector_.CollectorID; }
  QString CollectorName() const { return collector_.CollectorName; }
  QString CollectorDescription() const { return collector_.CollectorDescription; }
  bool CollectorEnabled() const { return collector_.CollectorEnabled; }
  QString CollectorWriteAsUser() const { return collector_.CollectorWriteAsUser; }
  QString CollectorChangedAuditUSer() const { return collector_.CollectorChangedAuditUSer; }
  DateTime CollectorChangedTimeStamp() const { return collector_.CollectorChangedTimeStamp; }
  int32_t CollectorTimeZoneID() const { return collector_.CollectorTimeZoneID; }
  double CollectorDateAdjust() const { return collector_.CollectorDateAdjust; }
  double CollectorTimezoneOffset() const { return collector_.CollectorTimezoneOffset; }
  double InterfaceTimezoneOffset() const { return collector_.InterfaceTimezoneOffset; }

 private:
  HashTable<QList<int32_t>> facilities_;
  int32_t totalVariables_ = 0;
  QStringList facilityKeys_;
  int32_t facilityCursor_ = -1;
  QList<int32_t> variableIds_;
  int32_t variableCursor_ = -1;
  CollectorInfo collector_;
};

}  // namespace qor
