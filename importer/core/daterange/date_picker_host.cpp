/*
 * Opens one root-schema connection on first need, for the zone-name lookup, and lets the clock
 * measurement use that connection and then close it.
 */
#include "importer/core/daterange/date_picker_host.h"

#include "common/value_conversions.h"
#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "foundation/db/server_time.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/time/time_utils.h"

namespace qor {

HostDatePickerAccess::HostDatePickerAccess(HostContext context, OpenConnectionContext openContext)
    : context_(std::move(context)), openContext_(std::move(openContext)) {}

HostDatePickerAccess::~HostDatePickerAccess() = default;

db::Connection* HostDatePickerAccess::Root() {
  // tried_ is set before any attempt, so a failure is reported once and every later call returns
  // null without retrying.
  if (tried_) return root_.get();
  tried_ = true;
  std::unique_ptr<db::Connection> connection = context_.PrepareRootConnection();
  if (!connection) {
    context_.Warn(QStringLiteral("Unable to init Zintra Connection Manager"));
    return nullptr;
  }
  QString errorText;
  if (!OpenConnection(*connection, errorText, openContext_)) {
    const QString prompt = QStringLiteral("Error :\n") + errorText;
    if (context_.msgBox) {
      context_.msgBox->QorMsgBox(prompt, MsgBox::kExclamation, QStringLiteral("Failed to connect to Zintra"));
    } else {
      context_.Log(prompt, 0);
    }
    return nullptr;
  }
  // Only a connection that opened is kept; on failure it is destroyed when this function returns.
  root_ = std::move(connection);
  return root_.get();
}

QString HostDatePickerAccess::LookupTimeZoneName(int32_t zoneId) {
  db::Connection* root = Root();
  if (!root) return QString();
  db::Query q(*root);
  if (!q.exec(QStringLiteral("SELECT TIMEZONENAME FROM QORTIMEZONE WHERE  (QORTIMEZONEID = ?)"), {zoneId})) {
    context_.Log(QStringLiteral("ERROR: LookupTimeZoneName() ") + q.lastError().text(), 0);
    return QString();
  }
  return q.next() ? TextOf(q.value(0)).trimmed() : QString();
}

// Reads root_ rather than calling Root, so nothing is opened here; without an earlier successful
// lookup this returns false.
bool HostDatePickerAccess::SyncServerTime(TimeUtils& time) {
  if (!root_) return false;
  bool measured = false;
  {
    db::ServerTimeQuery serverTime(*root_);
    measured = time.SyncServerTime([&serverTime] { return serverTime(); });
    if (!measured && serverTime.lastError().isSet()) {
      context_.Log(QStringLiteral("ERROR: SyncServerTime() ") + serverTime.lastError().text(), 0);
    }
  }
  // The connection is closed after success or failure. Because tried_ stays set, any later lookup
  // or measurement gets no connection and returns empty or false.
  root_->close();
  root_.reset();
  return measured;
}

}  // namespace qor
