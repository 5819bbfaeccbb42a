#pragma once
// ImportWorld: one importer installation for an end-to-end test: a program folder with the
// importer's configuration and log (started exactly as the program starts), a data folder with
// the collector's files, and a host (embedded SQLite files or a PostgreSQL host on the test
// cluster) seeded with a collector, facilities and variables. Imports run through the same entry
// point as the service and the command-line tool; the stored rows are read back directly.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/core/secrets.h"
#include "foundation/db/connection.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/driver/import_entry.h"
#include "importer/core/program/importer_program.h"
#include "tools/host_seed/import_host_seed.h"

namespace qor::e2e {

enum class HostEngine { SQLite, PostgreSQL };
const char* EngineName(HostEngine engine);

// One stored value as read back from the host.
struct StoredRow {
  DateTime datestamp;
  std::optional<double> value;
  QString text;
  int status = 0;
  QString auditUser;
};

class ImportWorld {
 public:
  // serviceProcess: started like "m30871 NTSERVICE" (log postfix, silent boxes).
  ImportWorld(HostEngine engine, const DateTime& now, bool serviceProcess = false);
  ~ImportWorld();

  // Empty when the world is usable; the reason otherwise.
  const QString& error() const { return error_; }

  void Set(const char* key, const QString& value);
  // Writes the configuration file (what a re-read or another process sees).
  bool Save() { return config().SaveConfig(); }
  QString Get(const char* key) const;

  // Creates the host with these facilities, seeds it and points the configuration at it.
  bool Provision(const SeedCollector& collector, const QList<SeedFacility>& facilities);
  // Writes the data files of the hours [first, first + hours).
  bool WriteData(const DateTime& firstHour, int hours);

  ImportRunResult Run(const ImportRequest& request, const ImportObserver& observer = {},
                      std::function<void(int64_t)> sleep = {});

  std::unique_ptr<db::Connection> Root();
  std::unique_ptr<db::Connection> Facility(const QString& facilityId);
  // Rows of a value table for one variable, in date order.
  QList<StoredRow> Rows(const QString& facilityId, const QString& table, int32_t varid);
  // Every row of a query on the root schema, each row's columns joined with "|".
  QStringList RootRows(const QString& sql);

  // The log lines written so far, without their time prefix.
  QStringList LogLines() const;
  bool LogHas(const QString& line) const { return LogLines().contains(line); }
  int LogCount(const QString& line) const { return LogLines().count(line); }

  QString programFolder() const { return dir_.path(); }
  QString dataFolder() const { return dir_.filePath(QStringLiteral("data")); }
  ManualClock& clock() { return clock_; }
  ImporterProgram& program() { return *program_; }
  QorConfiguration& config() { return program_->config(); }
  const QorConfiguration& config() const { return program_->config(); }
  QorLoggerTXT& log() { return program_->log(); }
  const Secrets& secrets() const { return program_->secrets(); }
  QormsgBoxHandler& msgBox() { return program_->msgBox(); }
  HostEngine engine() const { return engine_; }

 private:
  bool ProvisionSqlite(const QStringList& facilities);
  bool ProvisionPostgres(const QStringList& facilities);
  std::unique_ptr<db::Connection> Open(bool root, const QString& facilityId);

  HostEngine engine_;
  QTemporaryDir dir_;
  ManualClock clock_;
  std::unique_ptr<ImporterProgram> program_;  // built as every entry point builds it
  QString error_;
};

// The table a variable type code's values are stored in.
QString TableOf(const QString& varType);

}  // namespace qor::e2e
