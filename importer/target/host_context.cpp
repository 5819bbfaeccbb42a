/*
 * Keeps pointers to the configuration, secrets, clock and values it was built with, so those
 * objects must outlive it. Each Prepare method makes a fresh ConnectionManager, sets it up with
 * InitHostConnectionManager and configures a new db::Connection through it. Warn and Option turn a
 * missing message box into a log line and a configuration error into an empty answer.
 */
#include "importer/target/host_context.h"

#include <QtGlobal>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/qor_error.h"
#include "foundation/db/connection.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/target/connection/connection_manager.h"

namespace qor {

HostContext::HostContext(const QorConfiguration& config, const Secrets& secrets, const Clock& clock,
                         ImporterValues& values, LineWriter writeLog, LineWriter logActivity)
    : config_(&config),
      secrets_(&secrets),
      clock_(&clock),
      values_(&values),
      writeLog_(std::move(writeLog)),
      logActivity_(std::move(logActivity)) {
  // Both writers are required; the check runs only in debug builds.
  Q_ASSERT(writeLog_ && logActivity_);
}

std::unique_ptr<ConnectionManager> HostContext::NewConnectionManager() const {
  auto manager = std::make_unique<ConnectionManager>(*secrets_);
  if (!InitHostConnectionManager(*manager, *config_, *values_)) return nullptr;
  return manager;
}

std::unique_ptr<db::Connection> HostContext::PrepareRootConnection() const {
  // The manager lives only for this call; a null answer means InitHostConnectionManager refused,
  // and no connection is made.
  const std::unique_ptr<ConnectionManager> manager = NewConnectionManager();
  if (!manager) return nullptr;
  auto connection = std::make_unique<db::Connection>();
  connection->setClock(clock_);
  manager->ConfigCnn4QORROOT(*connection);
  return connection;
}

std::unique_ptr<db::Connection> HostContext::PrepareFacilityConnection(const QString& facilityId) const {
  const std::unique_ptr<ConnectionManager> manager = NewConnectionManager();
  if (!manager) return nullptr;
  auto connection = std::make_unique<db::Connection>();
  connection->setClock(clock_);
  manager->ConfigCnn4FACILITY(*connection, facilityId);
  return connection;
}

void HostContext::Warn(const QString& prompt) const {
  if (msgBox) {
    msgBox->QorMsgBox(prompt, MsgBox::kExclamation);
  } else {
    Log(prompt, 0);
  }
}

QString HostContext::Option(const char* key) const {
  try {
    // A QorError from the lookup yields an empty string, so callers cannot tell a failed lookup
    // from an empty value.
    return config_->item(QString::fromLatin1(key));
  } catch (const QorError&) {
    return {};
  }
}

}  // namespace qor
