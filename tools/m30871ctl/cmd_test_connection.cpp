// m30871ctl test-connection: the main window's "Test Connection to Zintra", plus each facility.
#include "tools/m30871ctl/ctl_commands.h"
#include "tools/m30871ctl/ctl_program.h"
#include "tools/m30871ctl/host_session.h"

namespace qor::ctl {

const CommandInfo kTestConnection{
    QStringLiteral("test-connection"),
    QString(),
    QStringLiteral("Connects to the host's root schema and to every facility's database (ZINTRA\\ settings)."),
    QStringLiteral("Prints the connection string with the password masked, the outcome for QORROOT and one line\n"
                   "per facility of the Facility table. Fails when any of them cannot be reached."),
    {},
    0};

// Opens QORROOT and reads its Facility list, then opens each facility database in turn. Exits with
// a failure when the root or any facility cannot be opened.
int RunTestConnection(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  // The command takes no options, so parsing serves only for its own checks and exit code.
  if (!ParseCommand(kTestConnection, args, env, &code)) return code;
  CtlProgram program(env);
  if (!program.Start(CommandLineForLog(kTestConnection, args))) return Exit::kFailed;
  QTextStream& out = program.out();

  HostSession host(program);
  const bool opened = host.OpenRoot();
  // Printed before the outcome is checked, so the masked string is shown even when the root cannot
  // be opened.
  out << "Connection string: " << host.root().loggableConnectionString() << Qt::endl;
  if (!opened) return Exit::kFailed;
  QList<HostFacility> facilities;
  QString why;
  if (!host.ReadFacilities(&facilities, &why)) return Fail(env, kTestConnection, QStringLiteral("QORROOT is reachable but ") + why);
  // The root is closed before the facilities are tried; from here on only the list read from it is
  // needed.
  host.root().close();

  int failed = 0;
  for (const HostFacility& f : facilities) {
    db::Connection facility;
    // The manager fills this fresh connection for the given facility id.
    host.manager().ConfigCnn4FACILITY(facility, f.id);
    if (facility.open()) {
      out << "Facility " << f.id << " (" << f.name << "): connected" << Qt::endl;
    } else {
      // A failure is logged at level 0 and printed to standard error, and the loop goes on to the
      // next facility.
      ++failed;
      const QString line = QStringLiteral("Facility %1 (%2): failed: %3").arg(f.id, f.name, facility.lastError().text());
      program.log().WriteLog(line, 0);
      *env.err << line << Qt::endl;
    }
  }
  // For example, 3 facilities with 1 failure prints "QORROOT and 2 of 3 facilities reachable."
  out << "QORROOT and " << facilities.size() - failed << " of " << facilities.size() << " facilities reachable."
      << Qt::endl;
  return failed == 0 ? Exit::kOk : Exit::kFailed;
}

}  // namespace qor::ctl
