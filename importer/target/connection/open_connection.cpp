/*
 * Opens a connection the way the context asks: directly in service mode, inside a modal progress
 * run when an owner dialog is wanted, or else with a modeless progress window and logged lines
 * around the open. openReporting is the one place that opens and captures the error text, so every
 * path reports a failure the same way.
 */
#include "importer/target/connection/open_connection.h"

#include "foundation/db/connection.h"

namespace qor {
namespace {

constexpr const char* kEstablished = "Connection to Zintra was established.";
constexpr const char* kFailed = "Failed to Connect to Zintra.";

QString connectingLine(const db::Connection& connection) {
  return QStringLiteral("Connecting to Zintra server '") + connection.dataSource() + QStringLiteral("' ...");
}

// errorText is written only on failure, so a caller's earlier text survives a successful open.
bool openReporting(db::Connection& connection, QString& errorText) {
  if (connection.open()) return true;
  errorText = connection.lastError().text();
  return false;
}

}  // namespace

bool OpenConnection(db::Connection& connection, QString& errorText, const OpenConnectionContext& context,
                    bool withOwnerDialog) {
  if (context.serviceMode) return openReporting(connection, errorText);

  if (withOwnerDialog) {
    bool ok = false;
    // The lambda sets ok by reference because runModal returns nothing; it hides the progress
    // window itself, which is what lets runModal return.
    auto attempt = [&] {
      if (context.addActivityLine) context.addActivityLine(connectingLine(connection));
      ok = openReporting(connection, errorText);
      if (context.addActivityLine) context.addActivityLine(QLatin1String(ok ? kEstablished : kFailed));
      if (context.progress) context.progress->hide();
    };
    if (context.progress) {
      context.progress->runModal(attempt);
    } else {
      attempt();
    }
    return ok;
  }

  auto log = [&](const QString& line) {
    if (context.logActivity) context.logActivity(line, 0);
  };
  log(connectingLine(connection));
  if (context.progress) context.progress->showModeless();
  const bool ok = openReporting(connection, errorText);
  if (context.progress) context.progress->hide();
  log(QLatin1String(ok ? kEstablished : kFailed));
  return ok;
}

}  // namespace qor
