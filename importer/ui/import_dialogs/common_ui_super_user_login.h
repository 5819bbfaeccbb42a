#pragma once
// CommonUISuperUserLogin: the window "Must Provide Zintra Super User Credentials" over
// CommonUISuperUserLoginModel: username and password (masked) in their frames, btnOK (checks the
// credentials on Con; a refusal keeps the window open), btnCancel and btnHelpMe. CancelPressed is
// True unless OK was accepted, so closing the window through its frame counts as Cancel.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace qor {

class CommonUISuperUserLoginModel;

namespace db {
class Connection;
}

class CommonUISuperUserLogin : public QDialog {
  Q_OBJECT

 public:
  using ShowHelp = std::function<void(int topic)>;

  CommonUISuperUserLogin(CommonUISuperUserLoginModel& model, ShowHelp showHelp, QWidget* parent = nullptr);

  // Con: the open root-schema connection the user table is read on; set before showing.
  void setCon(db::Connection* connection);
  bool CancelPressed() const;
  QString userName() const;

 private:
  void btnOK_Click();

  CommonUISuperUserLoginModel& model_;
  ShowHelp showHelp_;
  QLineEdit* username_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
};

}  // namespace qor
