#pragma once
// The two configuration password windows both programs show, thin views over their models
// (common/collector_settings/config_password_models.h):
//   CommonAskForConfigPassword  "Configuration is password protected": pOld, btnOK, btnCancel, btnHelp
//   CommonChangeConfigPassword  "Change Configuration Protection Password": pOld, pNew1, pnew2, ...
// Typed characters are masked. OK closes the window only when the model accepts; closing the
// window any other way counts as Cancel. Messages go through the program's message box handler.
#include <QDialog>
#include <QString>
#include <functional>

#include "common/collector_settings/config_password_models.h"

class QLineEdit;

namespace qor {

class QormsgBoxHandler;

// Opens a help topic ("12056"); the program's ShowHelpTopic.
using HelpOpener = std::function<void(const QString& topic)>;

class CommonAskForConfigPassword : public QDialog {
  Q_OBJECT

 public:
  CommonAskForConfigPassword(const QString& storedPassword, QormsgBoxHandler& msgBox, HelpOpener help,
                             QWidget* parent = nullptr);

  bool CancelPressed() const { return model_.CancelPressed(); }

 private:
  void onOk();

  CommonAskForConfigPasswordModel model_;
  HelpOpener help_;
  QLineEdit* pOld_;
};

class CommonChangeConfigPassword : public QDialog {
  Q_OBJECT

 public:
  CommonChangeConfigPassword(const QString& storedPassword, QormsgBoxHandler& msgBox, HelpOpener help,
                             QWidget* parent = nullptr);

  bool CancelPressed() const { return model_.CancelPressed(); }
  QString NewPassword() const { return model_.NewPassword(); }

 private:
  void onOk();

  CommonChangeConfigPasswordModel model_;
  HelpOpener help_;
  QLineEdit* pOld_;
  QLineEdit* pNew1_;
  QLineEdit* pnew2_;
};

}  // namespace qor
