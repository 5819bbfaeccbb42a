/*
 * Two modal password windows that copy their masked fields into a password model and let that
 * model decide whether OK closes the window. Both use one button box whose accepted, rejected and
 * helpRequested signals drive onOk, the model's Cancel followed by reject, and the optional help
 * callback.
 */
#include "common/ui/config_password_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"

namespace qor {
namespace {

// Password echo mode masks typed characters, and 220 pixels keeps the field usable in the form.
QLineEdit* PasswordField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setEchoMode(QLineEdit::Password);
  field->setMinimumWidth(220);
  return field;
}

// OK, Cancel and Help, named btnOK, btnCancel and btnHelp.
QDialogButtonBox* Buttons(QDialog* dialog) {
  // The roles decide which box signal each button emits: accepted, rejected or helpRequested.
  // Making OK the default lets Enter press it.
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setIcon(ButtonIcon(QStringLiteral("ok"), dialog));
  ok->setDefault(true);
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  cancel->setIcon(ButtonIcon(QStringLiteral("cancel"), dialog));
  QPushButton* help = box->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("btnHelp"));
  help->setIcon(ButtonIcon(QStringLiteral("help"), dialog));
  return box;
}

}  // namespace

CommonAskForConfigPassword::CommonAskForConfigPassword(const QString& storedPassword, QormsgBoxHandler& msgBox,
                                                       HelpOpener help, QWidget* parent)
    : QDialog(parent), model_(storedPassword, msgBox), help_(std::move(help)) {
  setObjectName(QStringLiteral("CommonAskForConfigPassword"));
  setWindowTitle(QLatin1String(CommonAskForConfigPasswordModel::kCaption));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("Please provide the configuration password to save the configuration."), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* form = new QFormLayout;
  pOld_ = PasswordField(QStringLiteral("pOld"), this);
  form->addRow(QStringLiteral("Password:"), pOld_);
  layout->addLayout(form);
  QDialogButtonBox* buttons = Buttons(this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CommonAskForConfigPassword::onOk);
  // The model records the cancel before the window closes, so CancelPressed reports it once exec
  // returns.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    model_.Cancel();
    reject();
  });
  // An empty HelpOpener leaves the Help button doing nothing.
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (help_) help_(QLatin1String(CommonAskForConfigPasswordModel::kHelpTopic));
  });
  setMinimumWidth(360);
}

// The model's Ok decides the outcome. On refusal the window stays open with the text selected and
// focused, so the next keystrokes replace it.
void CommonAskForConfigPassword::onOk() {
  model_.pOld = pOld_->text();
  if (model_.Ok()) {
    accept();
  } else {
    pOld_->selectAll();
    pOld_->setFocus();
  }
}

CommonChangeConfigPassword::CommonChangeConfigPassword(const QString& storedPassword, QormsgBoxHandler& msgBox,
                                                       HelpOpener help, QWidget* parent)
    : QDialog(parent), model_(storedPassword, msgBox), help_(std::move(help)) {
  setObjectName(QStringLiteral("CommonChangeConfigPassword"));
  setWindowTitle(QLatin1String(CommonChangeConfigPasswordModel::kCaption));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  pOld_ = PasswordField(QStringLiteral("pOld"), this);
  pNew1_ = PasswordField(QStringLiteral("pNew1"), this);
  pnew2_ = PasswordField(QStringLiteral("pnew2"), this);
  form->addRow(QStringLiteral("Current Password:"), pOld_);
  form->addRow(QStringLiteral("New Password:"), pNew1_);
  form->addRow(QStringLiteral("Confirm New Password:"), pnew2_);
  layout->addLayout(form);
  auto* hint = new QLabel(QStringLiteral("The new password must be at least 5 characters long."), this);
  // A disabled label is drawn greyed, which marks the text as a hint.
  hint->setEnabled(false);
  layout->addWidget(hint);
  QDialogButtonBox* buttons = Buttons(this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CommonChangeConfigPassword::onOk);
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    model_.Cancel();
    reject();
  });
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (help_) help_(QLatin1String(CommonChangeConfigPasswordModel::kHelpTopic));
  });
  setMinimumWidth(400);
}

// All three fields reach the model before Ok. On refusal the window stays open and the fields keep
// what was typed.
void CommonChangeConfigPassword::onOk() {
  model_.pOld = pOld_->text();
  model_.pNew1 = pNew1_->text();
  model_.pnew2 = pnew2_->text();
  if (model_.Ok()) accept();
}

}  // namespace qor
