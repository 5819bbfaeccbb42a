// m30871ctl host init: a host database from the deploy scripts, embedded or on PostgreSQL.
#include <QDir>
#include <QSet>
#include <algorithm>

#include "foundation/db/connection.h"
#include "foundation/db/host_provisioner.h"
#include "foundation/db/provisioning.h"
#include "foundation/core/qor_error.h"
#include "common/importer_config_keys.h"
#include "tools/m30871ctl/config_change.h"
#include "tools/m30871ctl/ctl_commands.h"
#include "tools/m30871ctl/ctl_program.h"
#include "tools/common/deploy_folder.h"

namespace qor::ctl {
namespace {

struct FacilityArg {
  QString id;
  QString name;
};

// A facility id names a file or a database: letters, digits, "_" and "-" only. Checked before
// anything is created, so a bad id never leaves half a host behind.
bool IsPlainFacilityId(const QString& id) {
  // The id arrives already upper-cased, so "qorroot" is refused as well. QORROOT is the root
  // database's own name (QORROOT.sqlite, Initial Catalog=QORROOT), and a facility database with
  // that name would clash with it. The length is counted in UTF-16 units: 60 characters pass and
  // 61 fail.
  if (id.isEmpty() || id.size() > 60 || id == QLatin1String("QORROOT")) return false;
  // QChar::isLetterOrNumber accepts any Unicode letter or digit, not only ASCII ones. Any other
  // character, including spaces and dots, makes the id invalid.
  return std::all_of(id.begin(), id.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-'; });
}

// Builds the connection that writes the facility names into the root database that was just
// created.
QString RootConnectionString(bool embedded, const QString& dataSource, const QString& adminString,
                             const QString& prefix) {
  // For SQLite, the folder goes into Data Source and QORROOT into Initial Catalog. For PostgreSQL,
  // the administrator's string gets the root catalog with the prefix in front, so prefix "SITE2_"
  // gives catalog SITE2_QORROOT and the names are written under the administrator's login.
  return embedded ? QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=QORROOT;").arg(dataSource)
                  : db::withCatalog(adminString, prefix + QStringLiteral("QORROOT"));
}

// The names the facilities were given; the provisioner lists each under its id.
bool NameFacilities(const QString& rootString, const QList<FacilityArg>& facilities, QString* why) {
  db::Connection root(rootString);
  // Opening fails when there is no reachable root database behind rootString. The driver's error
  // text is returned through why.
  if (!root.open()) {
    *why = root.lastError().text();
    return false;
  }
  // The updates run one at a time on the same connection, and the first failing update ends the
  // loop with its error.
  for (const FacilityArg& f : facilities) {
    // Rows are matched on filename, the column that holds the id. Parameters are bound by
    // position: the name first, then the id.
    if (!root.execute(QStringLiteral("UPDATE Facility SET name = ? WHERE filename = ?"), {f.name, f.id})) {
      *why = root.lastError().text();
      return false;
    }
  }
  return true;
}

// Points the importer configuration at the new host and saves it. Returns false, with why set,
// when the change is not authorized or the save fails.
bool Configure(CtlProgram& program, const cli::CliArguments& args, const QString& provider, const QString& dataSource,
               const QString& prefix, QString* why) {
  // Authorization comes first, so a refused change leaves every configuration item as it was.
  if (!AuthorizeConfigChange(program, args, why)) return false;
  QorConfiguration& config = program.config();
  config.setItem(QString::fromLatin1(ImporterKeys::kConnectionDbType), QStringLiteral("2"));
  config.setItem(QString::fromLatin1(ImporterKeys::kConnectionProvider), provider);
  config.setItem(QString::fromLatin1(ImporterKeys::kConnectionDataSource), dataSource);
  // An empty prefix writes an empty customization value; prefix SITE2_ writes "Database
  // Prefix=SITE2_".
  config.setItem(QString::fromLatin1(ImporterKeys::kConnectionCustomizations),
                 prefix.isEmpty() ? QString() : QStringLiteral("Database Prefix=") + prefix);
  return SaveAuthorizedConfiguration(program, why);
}

}  // namespace

// Each option row gives the name, how many arguments it takes, whether it may repeat, the
// placeholder and the help text. --facility takes two arguments (ID NAME) and is the only
// repeatable option here.
const CommandInfo kHostInit{
    QStringLiteral("host init"),
    QStringLiteral("--provider SQLite|PostgreSQL --datasource D [--facility ID NAME]... [options]"),
    QStringLiteral("Creates a host database (QORROOT and one database per facility) from deploy/host/."),
    QStringLiteral("SQLite: D is the folder that receives QORROOT.sqlite and <ID>.sqlite per facility.\n"
                   "PostgreSQL: D is the server (host, host:port or the socket folder); the login roles QORDBA,\n"
                   "QORROOT and one per facility get the host schema password (QOR_HOST_SCHEMA_PASSWORD or\n"
                   "qor.secrets); the administrator logs in as --admin-user (password from PGPASSWORD).\n"
                   "Existing databases are never overwritten. deploy/ is looked for beside the tool and in its\n"
                   "parent folders, then beside the importer's folder, unless --deploy or QOR_DEPLOY_DIR names it."),
    {{QStringLiteral("provider"), 1, false, QStringLiteral("SQLite|PostgreSQL"), QStringLiteral("the database engine")},
     {QStringLiteral("datasource"), 1, false, QStringLiteral("D"), QStringLiteral("folder (SQLite) or server (PostgreSQL)")},
     {QStringLiteral("facility"), 2, true, QStringLiteral("ID NAME"), QStringLiteral("a facility to create; repeatable")},
     {QStringLiteral("deploy"), 1, false, QStringLiteral("FOLDER"), QStringLiteral("the deploy folder")},
     {QStringLiteral("admin-user"), 1, false, QStringLiteral("USER"),
      QStringLiteral("PostgreSQL role that may create roles and databases (default postgres)")},
     {QStringLiteral("database-prefix"), 1, false, QStringLiteral("P"),
      QStringLiteral("PostgreSQL: put before every database name, so hosts can share a server")},
     {QStringLiteral("configure"), 0, false, {},
      QStringLiteral("also point the importer at the new host (ZINTRA\\ZINTRA_CONNECTION_* keys) and save")},
     ConfigPasswordFileOption()},
    0};

// First validates every argument, then finds the deploy folder, creates the databases, stores the
// facility names and, if asked, rewrites the importer configuration. Nothing is created until all
// arguments have passed, and each step returns a failure exit as soon as it goes wrong.
int RunHostInit(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kHostInit, args, env, &code);
  // When parsing yields nothing, the exit code that ParseCommand chose is returned unchanged.
  if (!parsed) return code;
  const QString providerArg = parsed->value(QStringLiteral("provider")).trimmed();
  // Case is ignored, so "sqlite" and "POSTGRESQL" are both accepted.
  const bool embedded = providerArg.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
  if (!embedded && providerArg.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0) {
    return Fail(env, kHostInit, QStringLiteral("--provider must be SQLite or PostgreSQL"), Exit::kUsage);
  }
  QString dataSource = parsed->value(QStringLiteral("datasource")).trimmed();
  if (dataSource.isEmpty()) return Fail(env, kHostInit, QStringLiteral("--datasource is required"), Exit::kUsage);
  // Only the SQLite folder is made absolute, against the current directory, so the path that is
  // printed and saved does not depend on where the tool was started. A PostgreSQL data source
  // names a server and is kept as typed.
  if (embedded) dataSource = QDir(dataSource).absolutePath();
  const QString prefix = parsed->value(QStringLiteral("database-prefix")).trimmed();
  // The prefix is only applied to PostgreSQL database names (in RootConnectionString and
  // createPostgresHost), so it is refused for SQLite.
  if (embedded && !prefix.isEmpty()) {
    return Fail(env, kHostInit, QStringLiteral("--database-prefix is for PostgreSQL hosts"), Exit::kUsage);
  }

  QList<FacilityArg> facilities;
  QSet<QString> seen;
  // Each occurrence carries two strings: f[0] is the id and f[1] is the name.
  for (const QStringList& f : parsed->occurrences(QStringLiteral("facility"))) {
    // Ids are trimmed and upper-cased, so " plant1 " becomes PLANT1. The error message still shows
    // the text as it was typed.
    const QString id = f[0].trimmed().toUpper();
    if (!IsPlainFacilityId(id)) {
      return Fail(env, kHostInit,
                  QStringLiteral("Invalid facility id '%1': letters, digits, _ and - only, at most 60").arg(f[0]),
                  Exit::kUsage);
    }
    // Duplicates are detected after upper-casing, so "--facility a X --facility A Y" is refused as
    // facility A given twice.
    if (seen.contains(id)) return Fail(env, kHostInit, QStringLiteral("facility %1 is given twice").arg(id), Exit::kUsage);
    seen.insert(id);
    facilities.append({id, f[1]});
  }
  QString tried;
  // tried collects the places that were looked at, for the message below.
  const QString deploy = FindDeployFolder(parsed->value(QStringLiteral("deploy")), env, &tried);
  if (deploy.isEmpty()) {
    return Fail(env, kHostInit,
                QStringLiteral("no deploy folder with host/sqlite/root.sql found (looked at %1); name it with --deploy "
                               "or QOR_DEPLOY_DIR").arg(tried));
  }

  CtlProgram program(env);
  const bool configure = parsed->has(QStringLiteral("configure"));
  // The configuration is needed only to be changed; the secrets come from the program folder.
  if (configure && !program.Start(CommandLineForLog(kHostInit, args))) return Exit::kFailed;

  QStringList ids;
  for (const FacilityArg& f : facilities) ids.append(f.id);
  db::HostProvisioner provisioner(deploy);
  // This string is built for both engines but only used for PostgreSQL. For example, --datasource
  // db1:5433 without --admin-user gives "...Data Source=db1:5433;Initial Catalog=postgres;User
  // ID=postgres;", with no password in it.
  const QString admin = QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=postgres;User ID=%2;")
                            .arg(dataSource, parsed->has(QStringLiteral("admin-user"))
                                                 ? parsed->value(QStringLiteral("admin-user"))
                                                 : QStringLiteral("postgres"));
  // The provisioner receives only the ids; the names are written afterwards by NameFacilities.
  const bool created = embedded ? provisioner.createSqliteHost(dataSource, ids)
                                : provisioner.createPostgresHost(admin, program.secrets().hostSchemaPassword, ids, prefix);
  if (!created) {
    return Fail(env, kHostInit, QStringLiteral("could not create the host: ") + provisioner.lastError().text());
  }
  QString why;
  // Naming runs after creation, so a failure here is reported with the host already in place.
  if (!NameFacilities(RootConnectionString(embedded, dataSource, admin, prefix), facilities, &why)) {
    return Fail(env, kHostInit, QStringLiteral("the host was created but the facility names could not be stored: ") + why);
  }
  QTextStream& out = program.out();
  out << "Created the " << (embedded ? "embedded" : "PostgreSQL") << " host at " << dataSource << " from " << deploy
      << ": QORROOT";
  // For example: "...: QORROOT, PLANT1 (North plant), PLANT2 (South plant)".
  for (const FacilityArg& f : facilities) out << ", " << f.id << " (" << f.name << ")";
  out << Qt::endl;
  if (configure) {
    const QString provider = embedded ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    // Configure or the configuration calls inside it may throw QorError. Its text is reported as a
    // failure, and the host that was created stays in place.
    try {
      if (!Configure(program, *parsed, provider, dataSource, prefix, &why)) return Fail(env, kHostInit, why);
    } catch (const QorError& e) {
      return Fail(env, kHostInit, e.text());
    }
    // Confirms the provider and data source that were written, and names the configuration file
    // they were saved to.
    out << "The importer now connects to it: " << ImporterKeys::kConnectionProvider << " = " << provider << ", "
        << ImporterKeys::kConnectionDataSource << " = " << dataSource << "; configuration saved to "
        << program.config().path() << Qt::endl;
  }
  return Exit::kOk;
}

}  // namespace qor::ctl
