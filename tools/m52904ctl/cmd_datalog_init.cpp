// m52904ctl datalog init: an empty FactoryTalk SE datalog from the deploy scripts.
#include <QDir>
#include <algorithm>

#include "foundation/db/datalog_provisioner.h"
#include "tools/common/deploy_folder.h"
#include "tools/m52904ctl/collector_ctl_commands.h"

namespace qor::ctl {

// Describes the subcommand for ParseCommand and the tool's help: ToolHelp shows its summary, and
// RunM52904Ctl picks it when the first two arguments equal "datalog init" split at the space.
const CommandInfo kCollectorDatalogInit{
    QStringLiteral("datalog init"),
    QStringLiteral("--provider SQLite|PostgreSQL --datasource D [--catalog NAME] [--admin-user USER] [--deploy FOLDER]"),
    QStringLiteral("Creates an empty datalog (TagTable, FloatTable, StringTable) from deploy/datalog/."),
    QStringLiteral("SQLite: D is the folder that receives NAME.sqlite. PostgreSQL: D is the server (host,\n"
                   "host:port or the socket folder) and NAME the database; the administrator logs in as\n"
                   "--admin-user (password from PGPASSWORD). NAME defaults to \"RSLinx\". An existing datalog is\n"
                   "never overwritten. deploy/ is looked for beside the tool and in its parent folders, then\n"
                   "beside the collector's folder, unless --deploy or QOR_DEPLOY_DIR names it."),
    {{QStringLiteral("provider"), 1, false, QStringLiteral("SQLite|PostgreSQL"), QStringLiteral("the database engine")},
     {QStringLiteral("datasource"), 1, false, QStringLiteral("D"), QStringLiteral("folder (SQLite) or server (PostgreSQL)")},
     {QStringLiteral("catalog"), 1, false, QStringLiteral("NAME"), QStringLiteral("the datalog's name (default RSLinx)")},
     {QStringLiteral("admin-user"), 1, false, QStringLiteral("USER"), QStringLiteral("PostgreSQL administrator (default postgres)")},
     {QStringLiteral("deploy"), 1, false, QStringLiteral("FOLDER"), QStringLiteral("the deploy folder")}},
    0,
    kCollectorTool};

// Checks the arguments in order (provider, datasource, catalog, deploy folder) and provisions only
// when all pass; command-line mistakes return Exit::kUsage, while missing folders and provisioner
// errors go through Fail's default code.
int RunCollectorDatalogInit(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kCollectorDatalogInit, args, env, &code);
  if (!parsed) return code;
  const QString provider = parsed->value(QStringLiteral("provider"));
  // The provider is compared without case, so "sqlite" or "postgresql" are accepted; embedded then
  // chooses between the two branches below.
  const bool embedded = provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
  if (!embedded && provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0) {
    return Fail(env, kCollectorDatalogInit, QStringLiteral("--provider is SQLite or PostgreSQL"), Exit::kUsage);
  }
  const QString dataSource = parsed->value(QStringLiteral("datasource"));
  // An empty datasource is refused before any file or server is touched.
  if (dataSource.isEmpty()) return Fail(env, kCollectorDatalogInit, QStringLiteral("--datasource is needed"), Exit::kUsage);
  // The default applies only when --catalog is absent; an explicit empty --catalog reaches the
  // check below and is refused there.
  const QString catalog =
      parsed->has(QStringLiteral("catalog")) ? parsed->value(QStringLiteral("catalog")) : QStringLiteral("RSLinx");
  // QChar::isLetterOrNumber accepts any Unicode letter or digit, not only ASCII; for example
  // "RSLinx_2" passes, while "my.db" or "a b" fail on the dot or space.
  const bool plainName = !catalog.isEmpty() && std::all_of(catalog.begin(), catalog.end(), [](QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
  });
  if (!plainName) {
    return Fail(env, kCollectorDatalogInit, QStringLiteral("--catalog takes letters, digits, \"_\" and \"-\" only"),
                Exit::kUsage);
  }
  // tried collects the places searched, so the failure message can list them; an empty result
  // means no folder qualified.
  QString tried;
  const QString deploy = FindDeployFolder(parsed->value(QStringLiteral("deploy")), env, &tried,
                                          QStringLiteral("datalog/sqlite.sql"));
  if (deploy.isEmpty()) {
    return Fail(env, kCollectorDatalogInit, QStringLiteral("no deploy folder with datalog/ found (tried %1)").arg(tried));
  }
  // The provisioner takes its scripts from the deploy folder found above, for either engine.
  db::DatalogProvisioner provisioner(deploy);
  if (embedded) {
    // The SQLite folder must already exist; it is not created here.
    if (!QDir(dataSource).exists()) {
      return Fail(env, kCollectorDatalogInit, QStringLiteral("the folder %1 does not exist").arg(dataSource));
    }
    // For example datasource "logs" and catalog "RSLinx" give the absolute path of
    // logs/RSLinx.sqlite, resolved against the current directory.
    const QString file = QDir(dataSource).absoluteFilePath(catalog + QStringLiteral(".sqlite"));
    if (!provisioner.createSqliteDatalog(file)) return Fail(env, kCollectorDatalogInit, provisioner.lastError().text());
    *env.out << "Datalog created: " << file << Qt::endl;
  } else {
    // The administrator connects to the postgres database, not to the catalog being created. With
    // datasource "db1:5432" and no --admin-user this gives "Provider=PostgreSQL;Data
    // Source=db1:5432;Initial Catalog=postgres;User ID=postgres;". The string holds no password.
    const QString admin = QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=postgres;User ID=%2;")
                              .arg(dataSource, parsed->has(QStringLiteral("admin-user"))
                                                   ? parsed->value(QStringLiteral("admin-user"))
                                                   : QStringLiteral("postgres"));
    if (!provisioner.createPostgresDatalog(admin, catalog)) {
      return Fail(env, kCollectorDatalogInit, provisioner.lastError().text());
    }
    *env.out << "Datalog created: database " << catalog << " on " << dataSource << Qt::endl;
  }
  *env.out << "Set the collector's datalog with: m52904ctl config set M52904/CSR_CONNECTION_PROVIDER "
           << (embedded ? "SQLite" : "PostgreSQL") << ", .../CSR_CONNECTION_DATASOURCE " << dataSource
           << ", .../CSR_CONNECTION_CATALOG " << catalog << Qt::endl;
  return Exit::kOk;
}

}  // namespace qor::ctl
