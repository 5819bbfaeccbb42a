/*
 * Backs the collector designation window: it lists the collectors the host database registers for
 * this product, tracks the selected one, stores that choice and can start the collector program.
 * Open resets the list to the placeholder entry, fills it with FillCollectorList and then selects
 * the configured interface id, which needs the filled list. ApplyCollectorDesignation writes the
 * selected id and checks the collector's version through an ImportFront, and Check and Save wrap
 * it with ReportApplied and SaveApplied. LaunchCollector goes through a replaceable Launcher,
 * StartDetached by default.
 */
#include "importer/dialogs/common_config_collector_model.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "common/collector_config_keys.h"
#include "common/importer_config_keys.h"
#include "common/program_identity.h"
#include "common/value_conversions.h"
#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "importer/core/driver/host_import_backend.h"
#include "importer/core/driver/import_front.h"
#include "importer/core/program/importer_program.h"
#include "importer/target/connection/connection_manager.h"
#include "importer/target/connection/open_connection.h"
#include "importer/dialogs/config_dialog_commands.h"

namespace qor {
namespace {

// The default Launcher. The child gets the null device as standard input and is not waited for;
// error may be null, and on failure it receives QProcess's error string.
bool StartDetached(const QString& program, const QStringList& arguments, QString* error) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  if (process.startDetached()) return true;
  if (error) *error = process.errorString();
  return false;
}

}  // namespace

CommonConfigCollectorModel::CommonConfigCollectorModel(ImporterProgram& program)
    : program_(program), launcher_(StartDetached) {
  // Entry 0 is seeded here so entries() and selected() are usable before Open.
  entries_ << Entry{QLatin1String(kNotAssigned), 0, QString()};
}

void CommonConfigCollectorModel::select(int index) {
  // An out-of-range index is ignored, keeping selected_ inside entries_.
  if (index >= 0 && index < entries_.size()) selected_ = index;
}

void CommonConfigCollectorModel::Open() {
  // Resetting first keeps a reopen from duplicating rows and leaves only entry 0 when the fill
  // fails.
  entries_ = {Entry{QLatin1String(kNotAssigned), 0, QString()}};
  selected_ = 0;
  FillCollectorList();
  SelectConfigured();
  const QString idKey = QString::fromLatin1(CollectorKeys::kCollectorId);
  try {
    collectorButtonsVisible_ =
        program_.config().ItemExists(idKey) && !program_.config().item(idKey).isEmpty();
  } catch (const QorError&) {
    collectorButtonsVisible_ = false;
  }
}

bool CommonConfigCollectorModel::FillCollectorList() {
  QormsgBoxHandler& boxes = program_.msgBox();
  ConnectionManager manager(program_.secrets());
  int16_t dbType = program_.values().DbType();
  const bool initialised = InitConnectionManager(manager, program_.config(), dbType);
  // The type held after InitConnectionManager is written back whether or not initialisation
  // succeeded.
  program_.values().setDbType(dbType);
  if (!initialised) {
    boxes.QorMsgBox(QStringLiteral("Unable to init Zintra Connection Manager"), MsgBox::kExclamation);
    return false;
  }
  db::Connection connection;
  manager.ConfigCnn4QORROOT(connection);
  QString errorText;
  if (!OpenConnection(connection, errorText, program_.openConnectionContext(false))) {
    boxes.QorMsgBox(QStringLiteral("Error :\r\n") + errorText, MsgBox::kExclamation,
                    QStringLiteral("Failed to connect to Zintra"));
    return false;
  }
  db::Query query(connection);
  const QString sql = QStringLiteral("select interface_id, name, lu_version from g2_server where lu_id=") +
                      QLatin1String(ImporterIdentity::kProductNumber) + QStringLiteral(" order by lower(name)");
  // A failed query is logged at level 0 instead of shown, and no rows are added.
  if (!query.exec(sql)) {
    program_.LogActivity(QStringLiteral("ERROR: FillCollectorList() ") + query.lastError().text(), 0);
    connection.close();
    return false;
  }
  while (query.next()) {
    // An interface id that is not a number becomes 0, the same id entry 0 carries.
    const auto id = Int32OfText(TextOf(query.value(0)));
    entries_ << Entry{TextOf(query.value(1)), id.value_or(0), TextOf(query.value(2))};
  }
  connection.close();
  return true;
}

void CommonConfigCollectorModel::SelectConfigured() {
  try {
    const auto configured =
        Int16OfText(program_.config().item(QString::fromLatin1(ImporterKeys::kG2ServerInterfaceId)));
    if (!configured) return;
    // The first entry with the configured id wins, so a stored "0" selects entry 0.
    for (int i = 0; i < entries_.size(); ++i) {
      if (entries_[i].interfaceId == *configured) {
        selected_ = i;
        return;
      }
    }
  } catch (const QorError&) {
    // Not configured: "Not yet assigned" stays selected.
  }
}

bool CommonConfigCollectorModel::ApplyCollectorDesignation() {
  const Entry& entry = entries_.value(selected_);
  try {
    program_.config().setItem(QString::fromLatin1(ImporterKeys::kG2ServerInterfaceId),
                              QString::number(entry.interfaceId));
  } catch (const QorError&) {
    return false;
  }
  // Entry 0 stores id 0 but skips the version check; its version is empty.
  if (selected_ >= 1) {
    HostImportBackend host(program_.hostContext(false), program_.sourceServices(),
                           program_.openConnectionContext(false));
    ImportFront front(program_.importEnvironment(host, false));
    front.setHelpFile(program_.helpFilePath());
    front.ValidateCollectorVersion(entry.version);
  }
  return true;
}

bool CommonConfigCollectorModel::Check() {
  if (!ReportApplied(program_, ApplyCollectorDesignation())) return false;
  // The designation line is added only after the apply succeeded.
  program_.activity().AppendToList(QStringLiteral("This Collector is now designated as : ") +
                                   entries_.value(selected_).name);
  return true;
}

bool CommonConfigCollectorModel::Save() {
  return SaveApplied(program_, Check());
}

QString CommonConfigCollectorModel::CollectorProgramPath() const {
  QString id;
  // When the id cannot be read it stays empty and the path ends in a bare "m".
  try {
    id = program_.config().item(QString::fromLatin1(CollectorKeys::kCollectorId));
  } catch (const QorError&) {
  }
  return QDir(program_.programFolder()).filePath(QStringLiteral("collector/m") + id);
}

bool CommonConfigCollectorModel::LaunchCollector() {
  program_.LogActivity(QStringLiteral("Starting Collector"), 1);
  const QString path = CollectorProgramPath();
  const QFileInfo file(path);
  // Checking the file first gives a missing program its own log line instead of the launcher's
  // error.
  if (!file.isFile() || !file.isExecutable()) {
    program_.LogActivity(QStringLiteral("Unable to launch ") + path + QStringLiteral(", program not available"), 0);
    return false;
  }
  QString error;
  if (!launcher_(path, {QStringLiteral("VISIBLE")}, &error)) {
    program_.LogActivity(QStringLiteral("Unable to launch ") + path + QStringLiteral(": ") + error, 0);
    return false;
  }
  return true;
}

}  // namespace qor
