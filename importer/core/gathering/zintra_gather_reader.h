#pragma once
// ZintraGatherReader: the host reads of variable gathering.
//   ReadAboutCollector  the designated collector's g2_server row into the gatherer, then this
//                       computer's and the collector's time-zone offsets (qortimezone_bias of the
//                       collector's zone and the current year; no row or an unreadable one: 0)
//   ReadZintra          every facility (or only OPTIONS\NOIU\LIMITFACILITY) with its name, and per
//                       facility the ids of the enabled variables (G2_Enabled = -1) linked to the
//                       collector, in ascending id order; a facility whose database cannot be
//                       reached contributes nothing
//   ReadVariableTable   the Vardesc row of every gathered variable into its CommonTypeVarRec; a
//                       variable without a readable row gets no record (the driver skips it)
// Every value sent to the host (interface id, zone id, year, facility limit, variable id) is bound
// as a parameter. Facility connections are opened from the context (a fresh ConnectionManager
// each; when it cannot be initialised the box "Unable to init Zintra Connection Manager" is shown
// and the facility is skipped).
#include <QString>
#include <cstdint>

#include "importer/target/host_context.h"

namespace qor {

class CommonTypeVar;
class CommonVarGatherer;

namespace db {
class Connection;
}

class ZintraGatherReader {
 public:
  explicit ZintraGatherReader(HostContext context) : context_(std::move(context)) {}

  // False when the row is missing or cannot be read; a gatherer whose CollectorID is then not 0
  // has the row but not all of it.
  bool ReadAboutCollector(CommonVarGatherer& gatherer, int32_t interfaceId, db::Connection& rootConnection) const;
  // False when the facility list cannot be read or names a facility twice.
  bool ReadZintra(CommonVarGatherer& gatherer, int32_t interfaceId, db::Connection& rootConnection) const;
  // Builds the records of every gathered variable; False only when the table cannot be set up.
  bool ReadVariableTable(CommonTypeVar& table, const CommonVarGatherer& gatherer) const;
  // One variable's record from the open facility connection; nothing when it has one already or
  // its row is missing or unreadable (logged at level 0).
  void ExpandVaridToRecord(CommonTypeVar& table, const QString& facilityId, int32_t variableId,
                           db::Connection& facilityConnection) const;

 private:
  // The open connection of a facility; nullptr (after the box or a level-1 line) when it cannot be had.
  std::unique_ptr<db::Connection> OpenFacility(const QString& facilityId) const;
  void GatherFacilityVariables(CommonVarGatherer& gatherer, const QString& facilityId, int32_t interfaceId) const;

  HostContext context_;
};

}  // namespace qor
