/*
 * Coordinates a custom collector's configuration dialog, made up of the general settings, the
 * datalog connection fields and the tag selection, all built on one shared context. Open loads
 * each part and then fills the list of all tags by connecting with the connection fields as they
 * stand. TestConnection makes the same kind of temporary connection. Apply, Check and Save push
 * the parts back into the configuration in a fixed order, and Save then calls the injected save
 * action. A local FieldConnection class wraps DBReader so that each use opens and closes its own
 * connection and captures why the open failed.
 */
#include "common/collector_settings/custom_collector_config_model.h"

#include <exception>

#include "common/collector_config_keys.h"
#include "foundation/core/qor_error.h"
#include "foundation/datalog/db_reader.h"
#include "foundation/db/connection_settings.h"
#include "foundation/host/common_collector_utilities.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {
namespace {

// The failure reason is what follows this prefix on an activity line. For example, a line with
// this prefix followed by "timeout" gives "timeout".
const QString kConnectFailurePrefix = QStringLiteral("ERROR: Not able to connect to database: ");

// A datalog connection with the fields as they stand. DBReader tells why an open failed only on
// the activity line; the description is kept for the dialog's own log line.
class FieldConnection {
 public:
  // failure_ is declared before reader_, so it already exists when reader_ is built and is
  // destroyed after it. Each line still goes on to the activity log after the reason is captured.
  FieldConnection(const CollectorSettingsContext& context, const DatalogConnectionFields& f)
      : reader_(context.utilities.logger(),
                [this, utilities = &context.utilities](const QString& line, int level) {
                  if (line.startsWith(kConnectFailurePrefix)) failure_ = line.mid(kConnectFailurePrefix.size());
                  utilities->writeActivity(line, level);
                },
                context.productName) {
    // Opens with the unapplied field values, so a test or tag listing reflects edits not yet
    // stored.
    connected_ = reader_.InitConnection(db::ConnectionSettings{.databaseType = f.databaseType,
                                                               .provider = f.provider,
                                                               .dataSource = f.dataSource,
                                                               .catalog = f.catalog,
                                                               .userId = f.userId,
                                                               .password = f.password,
                                                               .customization = f.customization,
                                                               .connectionTimeoutSeconds = f.connectionTimeout,
                                                               .commandTimeoutSeconds = f.commandTimeout});
  }
  // Every FieldConnection closes its connection when it leaves scope, including when an exception
  // unwinds.
  ~FieldConnection() { reader_.DestroyConnection(); }

  bool connected() const { return connected_; }
  QString failure() const { return failure_; }
  DBReader& reader() { return reader_; }

 private:
  QString failure_;
  DBReader reader_;
  bool connected_ = false;
};

}  // namespace

CustomCollectorConfigModel::CustomCollectorConfigModel(const CollectorSettingsContext& context,
                                                       SaveAction saveConfiguration)
    : settings(context),
      connection(context),
      tags(context),
      context_(context),
      saveConfiguration_(std::move(saveConfiguration)) {}

void CustomCollectorConfigModel::Log(const QString& line, int level) const {
  if (QorLoggerTXT* logger = context_.utilities.logger()) logger->WriteLog(line, level);
}

// Each step runs even when an earlier one fails: RefreshUI is called before "&& ok", so the
// short-circuit cannot skip it.
bool CustomCollectorConfigModel::Open() {
  bool ok = settings.Load();
  ok = RefreshUI() && ok;
  return DisplayTagPicker(QStringLiteral("ERROR: DisplayTagPicker() ")) && ok;
}

bool CustomCollectorConfigModel::RefreshUI() {
  try {
    // If connection.Load throws, the configured tags are not loaded here either.
    connection.Load();
    tags.LoadConfiguredTags();
    return true;
  } catch (const QorError& e) {
    Log(QStringLiteral("Refresh form: Custom Configuration: ") + e.text(), 1);
    context_.msgBox.QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"), MsgBox::kExclamation);
    return false;
  }
}

// Only the log prefix differs from Open's call. The result is dropped because failures are already
// logged.
void CustomCollectorConfigModel::RefreshSettingsAndTags() { DisplayTagPicker(QStringLiteral("ERROR: RefreshUI() ")); }

bool CustomCollectorConfigModel::DisplayTagPicker(const QString& errorPrefix) {
  bool ok = true;
  try {
    // A false result without an exception means the tag count was unreadable. The full tag list is
    // still loaded below, and false is returned at the end.
    if (!tags.LoadConfiguredTags()) {
      // Such a count cannot say which TAG keys are meant: they stay as stored (see TagSelectionModel).
      const QString key = QLatin1String(CollectorKeys::kDefaultRoot) + QLatin1String(CollectorKeys::kTagCount);
      Log(errorPrefix + QStringLiteral("13 - Type mismatch: ") + key + QStringLiteral(" '") +
              context_.config.item(key) + QStringLiteral("' is not a number; the configured tags are kept as stored"),
          1);
      ok = false;
    }
  } catch (const QorError& e) {
    Log(errorPrefix + e.text(), 1);
    // On an exception the full tag list is not reloaded and keeps its earlier contents.
    return false;
  }
  LoadAllTagsIntoList();
  // With any tags listed, the first is selected and made current, so the picker never opens with
  // no selection.
  if (!tags.allTags().isEmpty()) {
    tags.setSelectedAll({0});
    tags.setCurrentAll(0);
  }
  return ok;
}

void CustomCollectorConfigModel::LoadAllTagsIntoList() {
  // Cleared first, so a failed connection or a thrown exception leaves an empty list rather than
  // stale tags.
  tags.clearAllTags();
  try {
    FieldConnection datalog(context_, connection.settings());
    if (!datalog.connected()) {
      Log(QStringLiteral("Connection to Database Failed\r\n") + datalog.failure(), 1);
      return;
    }
    QStringList keys;
    const int32_t count = datalog.reader().GetAllTags(keys);
    // Only the first count keys are taken. A count of zero or below adds nothing.
    if (count > 0) tags.appendAllTags(keys.mid(0, count));
  } catch (const std::exception& e) {
    Log(QStringLiteral("ERROR: LoadAllTagsIntoList ") + QString::fromLocal8Bit(e.what()), 0);
  }
}

bool CustomCollectorConfigModel::TestConnection() {
  bool connected = false;
  try {
    FieldConnection datalog(context_, connection.settings());
    connected = datalog.connected();
  } catch (const std::exception& e) {
    Log(QStringLiteral("ERROR: TestConnection ") + QString::fromLocal8Bit(e.what()), 0);
  }
  // The temporary connection is already closed here, so the message box is shown without an open
  // database.
  if (connected) {
    context_.msgBox.QorMsgBox(QStringLiteral("Connection to database was successful."), MsgBox::kInformation,
                              QStringLiteral("Connection successful"));
  } else {
    context_.msgBox.QorMsgBox(QStringLiteral("Connection to database failed"), MsgBox::kExclamation);
  }
  return connected;
}

bool CustomCollectorConfigModel::ApplySourceAndTags() {
  try {
    // If the connection fields throw, the tags are not applied.
    connection.Apply();
    tags.ApplyTags();
    return true;
  } catch (const QorError&) {
    return false;
  }
}

bool CustomCollectorConfigModel::ApplyAll() {
  // Both parts are applied even when the first fails, so as much as possible is kept.
  const bool sourceAndTags = ApplySourceAndTags();
  const bool general = settings.Apply();
  // Both parts have already run, so a failure in one never stops the other from storing what it
  // can.
  return sourceAndTags && general;
}

bool CustomCollectorConfigModel::Check() {
  if (ApplyAll()) return true;
  context_.msgBox.QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
  return false;
}

bool CustomCollectorConfigModel::Save() {
  // Check has already shown "Unable to apply settings", so nothing is saved after a failed apply.
  if (!Check()) return false;
  if (saveConfiguration_ && saveConfiguration_()) {
    context_.msgBox.QorMsgBox(QStringLiteral("Saved successfully"), MsgBox::kInformation);
    return true;
  }
  context_.msgBox.QorMsgBox(QStringLiteral("Unable to save configuration"), MsgBox::kExclamation);
  return false;
}

QString CustomCollectorConfigModel::HelpTopic(int tab) {
  // Tab 0 gets the general topic and every other tab index the other topic.
  return QLatin1String(tab == 0 ? kHelpTopicGeneral : kHelpTopicOther);
}

}  // namespace qor
