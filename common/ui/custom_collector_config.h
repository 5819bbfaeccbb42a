#pragma once
// CustomCollectorConfig: the collector configuration window both programs show, a thin view over
// CustomCollectorConfigModel. A toolbar (Apply "check", Save "save" only when the program gives a
// save action, Help, Close "Close") above three tabs (tabs):
//   " General Settings"   the settings control CommonCollectorSettingsCtl ("ctl1")
//   "Source Connection"   datasource, txtCatalog, txtUsername, txtPassword, dbType, provider,
//                         customization, connection_timeout, command_timeout,
//                         btnTestConnection ("Test Connection"), btnLoadSettings
//   "Select Tags"         lstAllTags / lblAllTags ("All Available Tags (n)") and lstFilterTags /
//                         lblFilterTags ("Filter Tag List (n)"), both allowing several selected
//                         lines; btnAddTag ">" (also a double click on the available list),
//                         btnAddAll ">>", Command1 "<", btnRemoveAll "<<"; a search box and
//                         button under each list (txtSearchAll / btnSearchAll, txtSearchFilter /
//                         btnSearchFilter).
// Opening loads every tab from the configuration and lists the datalog's tags (the datalog is
// asked with the fields as they stand; an unreachable one leaves the list empty). Help opens the
// topic of the tab shown. Changes reach the configuration only through Apply and Save.
#include <QDialog>
#include <QString>
#include <memory>

#include "common/collector_settings/custom_collector_config_model.h"
#include "common/ui/config_password_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;
class QTabWidget;

namespace qor {

class CommonCollectorSettingsCtl;
class DialogToolbar;

class CustomCollectorConfig : public QDialog {
  Q_OBJECT

 public:
  // saveConfiguration: the program's save (empty: no "Save Settings" button).
  CustomCollectorConfig(const CollectorSettingsContext& context, const QString& caption, HelpOpener help,
                        CustomCollectorConfigModel::SaveAction saveConfiguration = {}, QWidget* parent = nullptr);
  ~CustomCollectorConfig() override;

  CustomCollectorConfigModel& model() { return model_; }

 private:
  QWidget* makeConnectionTab();
  QWidget* makeTagsTab();
  void onToolbar(const QString& key);
  void showConnection();
  void takeConnection();
  void showTags();
  void takeTagSelection();
  void search(bool all);
  bool apply();

  CollectorSettingsContext context_;
  CustomCollectorConfigModel model_;
  HelpOpener help_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QTabWidget* tabs_;
  CommonCollectorSettingsCtl* settings_;
  QLineEdit* datasource_;
  QLineEdit* txtCatalog_;
  QLineEdit* txtUsername_;
  QLineEdit* txtPassword_;
  QComboBox* dbType_;
  QLineEdit* provider_;
  QLineEdit* customization_;
  QLineEdit* connection_timeout_;
  QLineEdit* command_timeout_;
  QListView* lstAllTags_;
  QListView* lstFilterTags_;
  QStringListModel* allTags_;
  QStringListModel* filterTags_;
  QLabel* lblAllTags_;
  QLabel* lblFilterTags_;
  QLineEdit* txtSearchAll_;
  QLineEdit* txtSearchFilter_;
};

}  // namespace qor
