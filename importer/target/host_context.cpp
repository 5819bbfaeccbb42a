#include "importer/target/host_context.h"

#include "common/program_identity.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/target/connection/connection_manager.h"

namespace qor {

std::unique_ptr<ConnectionManager> HostContext::NewConnectionManager() const {
  if (!config || !secrets) return nullptr;
  auto manager = std::make_unique<ConnectionManager>(*secrets);
  int16_t ignored = 0;
  if (!InitConnectionManager(*manager, *config, dbType ? *dbType : ignored)) return nullptr;
  return manager;
}

std::unique_ptr<db::Connection> HostContext::PrepareRootConnection() const {
  const std::unique_ptr<ConnectionManager> manager = NewConnectionManager();
  if (!manager) return nullptr;
  auto connection = std::make_unique<db::Connection>();
  if (clock) connection->setClock(clock);
  manager->ConfigCnn4QORROOT(*connection);
  return connection;
}

std::unique_ptr<db::Connection> HostContext::PrepareFacilityConnection(const QString& facilityId) const {
  const std::unique_ptr<ConnectionManager> manager = NewConnectionManager();
  if (!manager) return nullptr;
  auto connection = std::make_unique<db::Connection>();
  if (clock) connection->setClock(clock);
  manager->ConfigCnn4FACILITY(*connection, facilityId);
  return connection;
}

void HostContext::Log(const QString& line, int level) const {
  if (writeLog) {
    writeLog(line, level);
  } else if (log) {
    log->WriteLog(line, level);
  }
}

void HostContext::LogActivity(const QString& line, int level) const {
  if (logActivity) {
    logActivity(line, level);
  } else {
    Log(line, level);
  }
}

void HostContext::Warn(const QString& prompt) const {
  if (msgBox) {
    msgBox->QorMsgBox(prompt, MsgBox::kExclamation);
  } else {
    Log(prompt, 0);
  }
}

QString HostContext::AuditUserName() const {
  if (auditUserName) return auditUserName();
  return ImporterIdentity::DefaultAuditUserName();
}

DateTime HostContext::Now() const {
  if (clock) return clock->now();
  return SystemClock().now();
}

QString HostContext::Option(const char* key) const {
  if (!config) return {};
  try {
    return config->item(QString::fromLatin1(key));
  } catch (const QorError&) {
    return {};
  }
}

}  // namespace qor
