/*
 * Checks that the host can be reached. A ConnectionManager is built on the program's secrets and
 * set up from its configuration and values, then fills a connection for the root schema, which
 * OpenConnection tries to open. Each failing step shows its own message box and returns false.
 */
#include "importer/ui/main_window/host_connection_test.h"

#include "foundation/db/connection.h"
#include "importer/core/program/importer_program.h"
#include "importer/target/connection/connection_manager.h"
#include "importer/target/connection/open_connection.h"
#include "importer/target/importer_values.h"

namespace qor {

bool TestConnectionToZintra(ImporterProgram& program) {
  ConnectionManager manager(program.secrets());
  if (!InitHostConnectionManager(manager, program.config(), program.values())) {
    program.msgBox().QorMsgBox(QStringLiteral("Unable to init Zintra Connection Manager"), MsgBox::kExclamation);
    return false;
  }
  db::Connection connection;
  manager.ConfigCnn4QORROOT(connection);
  QString errorText;
  if (!OpenConnection(connection, errorText, program.openConnectionContext(false))) {
    program.msgBox().QorMsgBox(QStringLiteral("Error :\n") + errorText, MsgBox::kExclamation,
                               QStringLiteral("Failed to connect to Zintra"));
    return false;
  }
  // The connection exists only for this test, so it is closed as soon as it opens.
  connection.close();
  return true;
}

}  // namespace qor
