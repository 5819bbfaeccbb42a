#pragma once
// The details the variable picker shows for one host variable, and where they come from.
// VariableDetailsSource is asked facility by facility: OpenFacility, then ReadVariableDetails for
// each variable of it. HostVariableDetails reads them from the host:
//   OpenFacility         a fresh ConnectionManager (refused: the box "Unable to init Zintra
//                        Connection Manager") and the facility's database opened directly; on
//                        success the previous facility's connection is released. A facility that
//                        cannot be opened gives False (level-1 line) and no details are read from
//                        another facility's database for it.
//   ReadVariableDetails  "select varnum,name,vartype,units,decplaces,description,scadatag,
//                        statistic,scalefactor,LOCID FROM VarDesc where varid=?" with the id bound.
//                        Nulls read as empty text; decimal places: the number's text ("9999" shown
//                        as "Not Fixed"), "0" when not numeric; scale factor: 1.0 when not numeric;
//                        location path: GetLocationPath of a numeric LOCID on a root-schema
//                        connection (LOCATION is a root table), empty otherwise. A failing query
//                        logs "Error in CommonPickVariable: " + number + line break + description
//                        at level 0 and gives nothing.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "importer/target/host_context.h"

namespace qor {

namespace db {
class Connection;
}

struct VariableDetails {
  std::optional<int32_t> varNum;  // nullopt: no number in the row
  QString name;
  QString units;
  QString intervalName;
  QString kindName;
  QString decPlaces;
  QString description;
  QString scadaTag;
  QString statistic;
  double scaleFactor = 1.0;
  QString locationPath;
};

class VariableDetailsSource {
 public:
  virtual ~VariableDetailsSource() = default;
  virtual bool OpenFacility(const QString& facilityId) = 0;
  // The variable's details in the facility opened last; nullopt when it has no row or it cannot be read.
  virtual std::optional<VariableDetails> ReadVariableDetails(int32_t variableId) = 0;
  // Every connection is released; called once the list is filled.
  virtual void Release() {}
};

class HostVariableDetails final : public VariableDetailsSource {
 public:
  explicit HostVariableDetails(HostContext context);
  ~HostVariableDetails() override;

  bool OpenFacility(const QString& facilityId) override;
  std::optional<VariableDetails> ReadVariableDetails(int32_t variableId) override;
  void Release() override;

 private:
  // The root-schema connection for location paths; opened once, nullptr when it cannot be.
  db::Connection* Root();

  HostContext context_;
  std::unique_ptr<db::Connection> facility_;
  std::unique_ptr<db::Connection> root_;
  bool rootTried_ = false;
};

}  // namespace qor
