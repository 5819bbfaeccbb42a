/*
 * Opens the host's root schema the way an interactive import does, and reads the root schema's
 * Facility table. OpenRoot must succeed before ReadFacilities is called. OpenRoot initialises the
 * ConnectionManager from the configuration and the importer's values, configures root_ from it,
 * and opens root_. ReadFacilities only runs a query on root_.
 */
#include "tools/m30871ctl/host_session.h"

#include "foundation/db/query.h"
#include "importer/target/connection/open_connection.h"
#include "importer/target/importer_values.h"
#include "tools/m30871ctl/ctl_program.h"

namespace qor::ctl {

HostSession::HostSession(CtlProgram& program) : program_(program), manager_(program.secrets()) {}

bool HostSession::OpenRoot() {
  if (!InitHostConnectionManager(manager_, program_.config(), program_.importer().values())) {
    program_.msgBox().QorMsgBox(QStringLiteral("Unable to init Zintra Connection Manager"), MsgBox::kExclamation);
    program_.err() << "The ZINTRA\\ZINTRA_CONNECTION_* settings are incomplete: database type 1 or 2, a provider and "
                      "a data source are needed."
                   << Qt::endl;
    return false;
  }
  // Opened as an interactive import opens it; the activity lines are printed too.
  OpenConnectionContext context = program_.importer().openConnectionContext(false);
  // The previous logger is captured by value before it is replaced. Capturing context.logActivity
  // by reference would make the new lambda call itself after the assignment.
  context.logActivity = [this, logActivity = context.logActivity](const QString& line, int level) {
    logActivity(line, level);
    program_.out() << line << Qt::endl;
  };
  // root_ gets its connection settings from the manager here; OpenConnection then opens it with
  // the interactive-import context.
  manager_.ConfigCnn4QORROOT(root_);
  QString errorText;
  if (OpenConnection(root_, errorText, context)) return true;
  // Failure is reported through the message box, which the tool's presenter prints to standard
  // error and the log.
  program_.msgBox().QorMsgBox(QStringLiteral("Error :\n") + errorText, MsgBox::kExclamation,
                              QStringLiteral("Failed to connect to Zintra"));
  return false;
}

bool HostSession::ReadFacilities(QList<HostFacility>* facilities, QString* why) {
  db::Query query(root_);
  // upper(filename) is both the sort key and the returned id, so ids that differ only in case sort
  // together.
  if (!query.exec(QStringLiteral("Select upper(filename),name from Facility order by upper(filename)"))) {
    *why = QStringLiteral("the host's Facility table cannot be read: ") + query.lastError().text();
    return false;
  }
  while (query.next()) facilities->append({query.value(0).toString().trimmed(), query.value(1).toString()});
  return true;
}

}  // namespace qor::ctl
