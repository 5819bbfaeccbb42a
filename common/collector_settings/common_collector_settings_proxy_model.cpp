/*
 * Edits the proxy configuration that decides which configuration file the collector reads, whether
 * it starts as a service, and the instance names. Load copies four keys into public fields. Apply
 * writes them back. Check and Save both run Apply before doing anything else. Save then runs two
 * injected save actions in order, the proxy file first and then the main configuration. It
 * compares the stored interface choice from before the save with the new one to decide whether a
 * restart notice is needed. savedUseInterfaceConfig_ carries that earlier choice between Load and
 * successive saves.
 */
#include "common/collector_settings/common_collector_settings_proxy_model.h"

#include "common/collector_config_keys.h"
#include "common/config_flags.h"
#include "common/importer_config_keys.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/qor_error.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {
namespace {

QString YesNo(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }

// Key texts are built once, at static initialization, from the shared key constants.
const QString kUseInterfaceConfig = QLatin1String(CollectorKeys::kProxyUseInterfaceConfig);
const QString kStartAsService = QLatin1String(CollectorKeys::kProxyStartAsService);
const QString kTrayAppName = QLatin1String(CollectorKeys::kProxyInstanceTrayAppName);
const QString kServiceName = QLatin1String(ImporterKeys::kInstanceServiceName);

}  // namespace

CommonCollectorSettingsProxyModel::CommonCollectorSettingsProxyModel(QorConfiguration& proxy, QormsgBoxHandler& msgBox,
                                                                     SaveAction saveProxyConfiguration,
                                                                     SaveAction saveConfiguration)
    : proxy_(proxy),
      msgBox_(msgBox),
      saveProxyConfiguration_(std::move(saveProxyConfiguration)),
      saveConfiguration_(std::move(saveConfiguration)) {}

QString CommonCollectorSettingsProxyModel::ConfigurationCaption() const {
  return proxy_.item(kTrayAppName) + QStringLiteral(" - Configuration");
}

bool CommonCollectorSettingsProxyModel::Load() {
  try {
    // The raw text is kept, not the parsed flag, so Save can tell a blank or odd stored value from
    // a real "NO".
    savedUseInterfaceConfig_ = proxy_.item(kUseInterfaceConfig);
    optInterface = IsExactlyYes(savedUseInterfaceConfig_);
    optNTService = IsExactlyYes(proxy_.item(kStartAsService));
    o_trayapp_name = proxy_.item(kTrayAppName);
    o_ntservice_name = proxy_.item(kServiceName);
    return true;
  } catch (const QorError&) {
    msgBox_.QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"), MsgBox::kExclamation);
    return false;
  }
}

bool CommonCollectorSettingsProxyModel::Apply() {
  try {
    proxy_.setItem(kUseInterfaceConfig, YesNo(optInterface));
    proxy_.setItem(kStartAsService, YesNo(optNTService));
    // Names are stored trimmed, so spaces around them never reach the proxy file.
    proxy_.setItem(kTrayAppName, o_trayapp_name.trimmed());
    proxy_.setItem(kServiceName, o_ntservice_name.trimmed());
    return true;
  } catch (const QorError&) {
    return false;
  }
}

bool CommonCollectorSettingsProxyModel::Check() {
  if (Apply()) return true;
  msgBox_.QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
  return false;
}

bool CommonCollectorSettingsProxyModel::Save() {
  if (!Apply()) {
    msgBox_.QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
    return false;
  }
  // A missing proxy save action counts as failure. The main configuration is then left unsaved,
  // and the remembered choice is not updated.
  if (!saveProxyConfiguration_ || !saveProxyConfiguration_()) {
    // The file still names the configuration it named before: no restart would change anything.
    msgBox_.QorMsgBox(QStringLiteral("Unable to save proxy configuration"), MsgBox::kExclamation);
    return false;
  }
  const QString before = savedUseInterfaceConfig_;
  // Updated as soon as the proxy file is saved, even if the main save below fails, because the
  // proxy file already names the new choice.
  savedUseInterfaceConfig_ = YesNo(optInterface);
  const bool saved = saveConfiguration_ && saveConfiguration_();
  if (saved) {
    msgBox_.QorMsgBox(QStringLiteral("Saved successfully"), MsgBox::kInformation);
  } else {
    msgBox_.QorMsgBox(QStringLiteral("Unable to save configuration"), MsgBox::kExclamation);
  }
  // Compares the old text against the new value's exact text. For example, a blank stored value
  // with optInterface false gives "" != "NO", which counts as a change and shows the restart
  // notice.
  const bool fileChoiceChanged = optInterface ? before != QLatin1String("YES") : before != QLatin1String("NO");
  // The notice follows even when the main configuration failed to save.
  if (fileChoiceChanged) {
    msgBox_.QorMsgBox(QStringLiteral("You must restart the collector for your changes to take affect."),
                      MsgBox::kOkOnly);
  }
  return saved;
}

}  // namespace qor
