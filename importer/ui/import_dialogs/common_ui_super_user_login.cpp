/*
 * Builds the super user login window and sends its fields to CommonUISuperUserLoginModel. OK
 * copies the username and password into the model and calls ValidateCredentials. The window closes
 * with accept only when that succeeds; otherwise it stays open for another try. Cancel, Escape and
 * the frame's close button all end in reject. CancelPressed and the connection are passed straight
 * through to the model.
 */
#include "importer/ui/import_dialogs/common_ui_super_user_login.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "importer/core/login/common_ui_super_user_login_model.h"
#include "importer/ui/import_dialogs/dialog_toolbar.h"

namespace qor {
namespace {

// Wraps one line edit in a titled group box and adds the box to the window's layout, returning the
// edit.
QLineEdit* FramedField(const QString& title, const QString& name, QWidget* parent, QVBoxLayout* layout) {
  auto* frame = new QGroupBox(title, parent);
  auto* frameLayout = new QVBoxLayout(frame);
  auto* field = new QLineEdit(frame);
  field->setObjectName(name);
  frameLayout->addWidget(field);
  layout->addWidget(frame);
  return field;
}

QPushButton* Button(const QString& caption, const QString& name, const QString& iconKey, QWidget* parent) {
  auto* button = new QPushButton(DialogIcon(parent, iconKey), caption, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

CommonUISuperUserLogin::CommonUISuperUserLogin(CommonUISuperUserLoginModel& model, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), model_(model), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("CommonUISuperUserLogin"));
  setWindowTitle(QString::fromLatin1(CommonUISuperUserLoginModel::kCaption));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  username_ = FramedField(QStringLiteral("Zintra User Name"), QStringLiteral("username"), this, layout);
  password_ = FramedField(QStringLiteral("Zintra Password"), QStringLiteral("password"), this, layout);
  password_->setEchoMode(QLineEdit::Password);

  ok_ = Button(QStringLiteral("OK"), QStringLiteral("btnOK"), QStringLiteral("ok"), this);
  ok_->setToolTip(QStringLiteral("Attempts logon to selected facility based on specified credentials"));
  // OK is the default button, so Enter in either field submits the credentials.
  ok_->setDefault(true);
  cancel_ = Button(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), QStringLiteral("cancel"), this);
  help_ = Button(QStringLiteral("Help"), QStringLiteral("btnHelpMe"), QStringLiteral("help"), this);
  // Turning off autoDefault keeps Enter on OK even while Help or Cancel has focus.
  help_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(help_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  setMinimumWidth(360);
  setTabOrder(username_, password_);
  setTabOrder(password_, ok_);
  setTabOrder(ok_, cancel_);
  setTabOrder(cancel_, help_);

  connect(ok_, &QPushButton::clicked, this, [this] { btnOK_Click(); });
  // QDialog's reject is also reached by Escape and the close button; whether Cancel was pressed is
  // reported by the model.
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(help_, &QPushButton::clicked, this, [this] {
    if (showHelp_) showHelp_(CommonUISuperUserLoginModel::kHelpTopic);
  });
}

// Forwarded unchanged; the model checks the credentials on this connection.
void CommonUISuperUserLogin::setCon(db::Connection* connection) { model_.setCon(connection); }

bool CommonUISuperUserLogin::CancelPressed() const { return model_.CancelPressed(); }

QString CommonUISuperUserLogin::userName() const { return username_->text(); }

void CommonUISuperUserLogin::btnOK_Click() {
  // Both fields are copied into the model before validation, because ValidateCredentials reads
  // them from there.
  model_.username = username_->text();
  model_.password = password_->text();
  if (model_.ValidateCredentials()) {
    accept();
  } else {
    // On failure the password is selected, so typing replaces it while the username stays.
    password_->setFocus();
    password_->selectAll();
  }
}

}  // namespace qor
