#pragma once
// CommonConfigCollector ("Collector Configuration"): the collector designation window, a thin view
// over CommonConfigCollectorModel. Frame "Which Zintra G2 Interface Am I ?" with the list
// dbCollector (not editable); a frame with btnConfigureCollector ("Collector Configuration
// Settings": the collector configuration window, modal) and btnLaunch ("Launch Collector"), shown
// only when the configuration names a collector id; toolbar keys "check", "save", "help" (topic
// 12042) and "Close". Opening reads the host's collectors (see the model).
#include <QDialog>
#include <memory>

#include "importer/dialogs/common_config_collector_model.h"

class QComboBox;
class QGroupBox;

namespace qor {

class DialogToolbar;
class ImporterProgram;

class CommonConfigCollector : public QDialog {
  Q_OBJECT

 public:
  explicit CommonConfigCollector(ImporterProgram& program, QWidget* parent = nullptr);
  ~CommonConfigCollector() override;

  CommonConfigCollectorModel& model() { return model_; }

 private:
  void onToolbar(const QString& key);
  void ShowCollectorConfiguration();

  ImporterProgram& program_;
  CommonConfigCollectorModel model_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QComboBox* dbCollector_;
  QGroupBox* collectorFrame_;
};

// The collector configuration window as the importer shows it: captioned "Collector Configuration
// Settings", modal, on the importer's configuration, without a save button of its own.
void ShowCollectorConfiguration(ImporterProgram& program, QWidget* parent);

}  // namespace qor
