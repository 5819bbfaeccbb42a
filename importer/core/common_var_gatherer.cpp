/*
 * Keeps a table from upper-cased facility id to its list of variable ids, with a running count of
 * pairs, and walks it with two cursors: one over a snapshot of the keys and one over a copy of a
 * single facility's list. Both cursors at -1 mean there is nothing to walk.
 */
#include "importer/core/common_var_gatherer.h"

namespace qor {

// An id that is empty after upper-casing is refused with false. A repeated pair returns true
// without touching the count, so TotalVariable counts distinct pairs.
bool CommonVarGatherer::ADHOCAddVariable(const QString& facilityId, int32_t variableId) {
  const QString key = facilityId.toUpper();
  if (key.isEmpty()) return false;
  if (QList<int32_t>* ids = facilities_.find(key)) {
    if (ids->contains(variableId)) return true;
    ids->append(variableId);
  } else {
    facilities_.Add(key, QList<int32_t>{variableId});
  }
  ++totalVariables_;
  return true;
}

void CommonVarGatherer::Clear() {
  facilities_.RemoveAll();
  totalVariables_ = 0;
  facilityKeys_.clear();
  variableIds_.clear();
  facilityCursor_ = -1;
  variableCursor_ = -1;
}

void CommonVarGatherer::MoveFirst() {
  facilityCursor_ = -1;
  variableCursor_ = -1;
  variableIds_.clear();
  if (totalVariables_ == 0) return;
  // The keys are snapshot here, so facilities added later are not walked until the next MoveFirst.
  facilityKeys_ = facilities_.Keys();
  facilityCursor_ = 0;
  variableIds_ = facilities_.item(facilityKeys_.front());
  variableCursor_ = 0;
}

void CommonVarGatherer::MoveNext_Facility() {
  if (facilityCursor_ == -1) return;
  // Past the last facility, the old variable list and its cursor stay as they were, but
  // EOF_Facility turns true.
  ++facilityCursor_;
  if (facilityCursor_ < facilityKeys_.size()) {
    variableIds_ = facilities_.item(facilityKeys_.at(facilityCursor_));
    variableCursor_ = 0;
  }
}

void CommonVarGatherer::MoveNext_Variable() {
  if (variableCursor_ != -1) ++variableCursor_;
}

bool CommonVarGatherer::EOF_Facility() const {
  return facilityCursor_ == -1 || facilityCursor_ >= facilityKeys_.size();
}

bool CommonVarGatherer::EOF_Variable() const {
  return variableCursor_ == -1 || variableCursor_ >= variableIds_.size();
}

QString CommonVarGatherer::Current_Facility() const {
  return EOF_Facility() ? QString() : facilityKeys_.at(facilityCursor_);
}

int32_t CommonVarGatherer::Current_Variable() const {
  return EOF_Variable() ? 0 : variableIds_.at(variableCursor_);
}

QList<int32_t> CommonVarGatherer::VariablesOf(const QString& facilityId) const {
  return facilities_.item(facilityId.toUpper());
}

}  // namespace qor
