#pragma once
// The host connection as the importer makes it (ConnectionManager from the ZINTRA\... keys, then
// OpenConnection), for the subcommands that talk to the host, and the host's facility list.
#include <QList>
#include <QString>

#include "foundation/db/connection.h"
#include "importer/target/connection/connection_manager.h"

namespace qor::ctl {

class CtlProgram;

struct HostFacility {
  QString id;    // Facility.filename, upper case
  QString name;
};

class HostSession {
 public:
  explicit HostSession(CtlProgram& program);

  // Initialises the manager and opens the root schema; the activity lines ("Connecting to Zintra
  // server ...") are logged and printed. False with the reason reported (message box, which the
  // tool prints) when the settings are incomplete or the host cannot be reached.
  bool OpenRoot();
  db::Connection& root() { return root_; }
  const ConnectionManager& manager() const { return manager_; }
  // Every facility of the root schema, in id order; false with *why when it cannot be read.
  bool ReadFacilities(QList<HostFacility>* facilities, QString* why);

 private:
  CtlProgram& program_;
  ConnectionManager manager_;
  db::Connection root_;
};

}  // namespace qor::ctl
