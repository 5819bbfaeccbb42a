#pragma once
// CommonCollectorSettingsProxyModel: the logic of the collector's proxy settings dialog
// CommonCollectorSettingsProxy, over the proxy configuration (program name + ".proxy.xml"):
// which configuration file the collector uses, how it starts, and its instance names.
//
// Load fills the options from OPTIONS\USE_INTERFACE_CONFIG and OPTIONS\START_AS_SERVICE (exactly
// "YES") and the two names ("Failed to refresh UI from CONFIG" when a key cannot be read).
// "Configure Collector" is offered only for the standalone file (the dialog saves only the keys
// its program declares, which would drop the importer's own keys from the importer's file); each
// name field only while its start option is chosen.
// Check ("check") stores the options ("YES"/"NO") and the trimmed names ("Unable to apply
// settings" on failure). Save ("save") stores them, saves the proxy file ("Unable to save proxy
// configuration"), then the main configuration ("Saved successfully" / "Unable to save
// configuration"); when the proxy file now names another configuration file than it did,
// "You must restart the collector for your changes to take affect." follows.
#include <QString>
#include <functional>

namespace qor {

class QorConfiguration;
class QormsgBoxHandler;

class CommonCollectorSettingsProxyModel {
 public:
  // The program's SaveProxyConfiguration and SaveConfiguration: True when saved (or unchanged).
  using SaveAction = std::function<bool()>;
  static constexpr const char* kHelpTopic = "12421";

  CommonCollectorSettingsProxyModel(QorConfiguration& proxy, QormsgBoxHandler& msgBox,
                                    SaveAction saveProxyConfiguration, SaveAction saveConfiguration);

  bool optInterface = true;   // "Read Configuration From Interface"; false: optLocal
  bool optNTService = false;  // "Start as NT Service"; false: optTrayApp
  QString o_trayapp_name;
  QString o_ntservice_name;

  bool configureCollectorEnabled() const { return !optInterface; }
  bool trayAppNameEnabled() const { return !optNTService; }
  bool serviceNameEnabled() const { return optNTService; }
  // The caption of the configuration dialog opened by "Configure Collector".
  QString ConfigurationCaption() const;

  bool Load();
  // Stores the four fields; False when the proxy configuration refuses a key.
  bool Apply();
  bool Check();
  bool Save();

 private:
  QorConfiguration& proxy_;
  QormsgBoxHandler& msgBox_;
  SaveAction saveProxyConfiguration_;
  SaveAction saveConfiguration_;
  // OPTIONS\USE_INTERFACE_CONFIG as the proxy file holds it (read at Load, updated by each save).
  QString savedUseInterfaceConfig_;
};

}  // namespace qor
