#pragma once
// CommonConfigZintra ("Connection To Zintra"): the host connection window, a thin view over
// CommonConfigZintraModel. Frame "Zintra Connection Configuration" with dbType, provider,
// datasource, customization, connection_timeout and command_timeout; toolbar keys "connect"
// (test), "check", "save", "help" (topic 12037) and "Close".
#include <QDialog>
#include <memory>

#include "importer/dialogs/common_config_zintra_model.h"

class QComboBox;
class QLineEdit;

namespace qor {

class DialogToolbar;
class ImporterProgram;

class CommonConfigZintra : public QDialog {
  Q_OBJECT

 public:
  explicit CommonConfigZintra(ImporterProgram& program, QWidget* parent = nullptr);
  ~CommonConfigZintra() override;

 private:
  void onToolbar(const QString& key);
  void showModel();
  void takeFields();

  ImporterProgram& program_;
  CommonConfigZintraModel model_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QComboBox* dbType_;
  QLineEdit* provider_;
  QLineEdit* datasource_;
  QLineEdit* customization_;
  QLineEdit* connection_timeout_;
  QLineEdit* command_timeout_;
};

}  // namespace qor
