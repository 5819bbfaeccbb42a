/*
 * Provides the PostgreSQL server for database tests. If QOR_PG_CLUSTER_FILE names a state file,
 * that file's cluster is used. Otherwise this process starts one cluster with the cluster script
 * on the first request and stops it at exit. The state file's key=value lines become a
 * PostgresServer. Helpers build the superuser connection string, hand out name prefixes unique to
 * this process, and create a fresh database.
 */
#include "tests/support/postgres_test_cluster.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTextStream>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "foundation/db/connection.h"

namespace qor::test {
namespace {

// Lines without '=', or starting with it, are skipped, and a repeated key keeps its last value. A
// missing port means 5432, and a non-numeric port becomes 0. The socket folder and user are
// required, but the password may be empty.
std::optional<PostgresServer> readState(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = QStringLiteral("The PostgreSQL test cluster is not running: cannot read its state file %1").arg(path);
    return std::nullopt;
  }
  QHash<QString, QString> values;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    const int eq = static_cast<int>(line.indexOf(u'='));
    if (eq > 0) values.insert(line.left(eq), line.mid(eq + 1));
  }
  PostgresServer s;
  s.socketDir = values.value(QStringLiteral("QOR_PG_SOCKET_DIR"));
  s.port = values.value(QStringLiteral("QOR_PG_PORT"), QStringLiteral("5432")).toInt();
  s.adminUser = values.value(QStringLiteral("QOR_PG_ADMIN_USER"));
  s.adminPassword = values.value(QStringLiteral("QOR_PG_ADMIN_PASSWORD"));
  if (s.socketDir.isEmpty() || s.adminUser.isEmpty()) {
    *error = QStringLiteral("The PostgreSQL test cluster's state file %1 is incomplete").arg(path);
    return std::nullopt;
  }
  return s;
}

bool startCluster(const QString& script, const QString& state, QString* output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("bash"), {script, QStringLiteral("start"), state});
  // Waits up to 180000 ms, three minutes. Success needs a normal exit with code 0, and the merged
  // output is kept either way for the error message.
  const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  *output = QString::fromLocal8Bit(p.readAll());
  return ok;
}

void stopCluster(const QString& script, const QString& state) {
  // Also called at exit, when the application object is gone: no QProcess here.
  const QByteArray command = "bash '" + script.toLocal8Bit() + "' stop '" + state.toLocal8Bit() + "' >/dev/null 2>&1";
  // Best effort: the exit status is ignored.
  [[maybe_unused]] const int rc = std::system(command.constData());
}

// Clusters left behind by test programs that died before they could remove theirs.
void stopOrphans(const QString& script) {
  const QDir temp = QDir::temp();
  for (const QString& name : temp.entryList({QStringLiteral("qor-pg-own-*.state")}, QDir::Files)) {
    // For "qor-pg-own-4242.state", section 3 on '-' is "4242.state", and the part before '.' gives
    // 4242. Only ESRCH, meaning no such process, counts as dead, so a cluster whose owner merely
    // refuses the signal is left alone.
    const pid_t pid = name.section(u'-', 3, 3).section(u'.', 0, 0).toInt();
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) stopCluster(script, temp.filePath(name));
  }
}

// A cluster this process started because no test run provided one; removed at exit.
class OwnCluster {
 public:
  explicit OwnCluster(const QString& script) : script_(script) {
    stopOrphans(script_);
    // Naming the state file after this process's pid lets later runs recognise it through
    // stopOrphans if this process dies.
    state_ = QDir::temp().filePath(QStringLiteral("qor-pg-own-%1.state").arg(::getpid()));
    started_ = startCluster(script_, state_, &output_);
  }
  ~OwnCluster() {
    if (started_) stopCluster(script_, state_);
  }
  bool started() const { return started_; }
  const QString& state() const { return state_; }
  const QString& output() const { return output_; }

 private:
  QString script_;
  QString state_;
  QString output_;
  bool started_ = false;
};

}  // namespace

std::optional<PostgresServer> postgresTestServer(const QString& clusterScript, QString* error) {
  const QString state = qEnvironmentVariable("QOR_PG_CLUSTER_FILE");
  if (!state.isEmpty()) return readState(state, error);
  // A function-local static is built on the first call without the variable and destroyed at
  // program exit, which is why stopCluster avoids QProcess. A failed start is kept, so later calls
  // report the same output without retrying.
  static OwnCluster own(clusterScript);
  if (!own.started()) {
    *error = QStringLiteral("Could not start a PostgreSQL test cluster: %1").arg(own.output().trimmed());
    return std::nullopt;
  }
  return readState(own.state(), error);
}

QString adminConnectionString(const PostgresServer& server, const QString& database, const QString& provider) {
  // Data Source is written as "<socket folder>:<port>".
  return QStringLiteral("Provider=%1;Data Source=%2:%3;Initial Catalog=%4;User ID=%5;Password=%6;")
      .arg(provider, server.socketDir)
      .arg(server.port)
      .arg(database, server.adminUser, server.adminPassword);
}

QString uniqueDatabasePrefix() {
  static int counter = 0;
  // With the pid and a per-process counter, successive calls give t<pid>_1_, t<pid>_2_ and so on.
  return QStringLiteral("t%1_%2_").arg(::getpid()).arg(++counter);
}

std::optional<QString> createTestDatabase(const PostgresServer& server, QString* error) {
  const QString name = uniqueDatabasePrefix() + QStringLiteral("db");
  db::Connection admin(adminConnectionString(server));
  // The name is quoted as an identifier so it is used exactly as built. Cloning template0 gives an
  // empty database, and either failing step returns the connection's last error.
  if (!admin.open() || !admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0").arg(name))) {
    *error = admin.lastError().text();
    return std::nullopt;
  }
  return name;
}

}  // namespace qor::test
