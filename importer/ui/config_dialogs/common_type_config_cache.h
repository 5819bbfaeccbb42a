#pragma once
// CommonTypeConfigCache ("Source Cache Configuration"): the source cache settings, a thin view over
// CommonTypeConfigCacheModel. optEnabled / optDisabled; chkDatapoints + txtDatapoints,
// chkDays + txtDays, chkBytes + txtBytes. Toolbar keys "check" (apply and close), "help" (topic
// 12132) and "Close". The configuration changes in memory only: the options window saves it.
#include <QDialog>
#include <memory>

#include "importer/dialogs/common_type_config_cache_model.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qor {

class DialogToolbar;
class ImporterProgram;

class CommonTypeConfigCache : public QDialog {
  Q_OBJECT

 public:
  explicit CommonTypeConfigCache(ImporterProgram& program, QWidget* parent = nullptr);
  ~CommonTypeConfigCache() override;

 private:
  void onToolbar(const QString& key);
  void showModel();
  void takeFields();

  ImporterProgram& program_;
  CommonTypeConfigCacheModel model_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QRadioButton* optEnabled_;
  QRadioButton* optDisabled_;
  QCheckBox* chkDatapoints_;
  QLineEdit* txtDatapoints_;
  QCheckBox* chkDays_;
  QLineEdit* txtDays_;
  QCheckBox* chkBytes_;
  QLineEdit* txtBytes_;
};

}  // namespace qor
