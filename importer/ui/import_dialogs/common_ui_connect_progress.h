#pragma once
// CommonUIConnectProgress: the small window shown while a host connection opens: "Connecting to
// Zintra...", the host product's name and a busy progress bar. Shown modeless it is a mere
// indicator; run modal (RunModal) it makes the armed connection attempt when it is first shown
// and activated, once only (CommonUIConnectProgressModel), and the modal showing ends when the
// attempt hides it (or when the attempt returns).
#include <QDialog>
#include <functional>

#include "importer/core/login/common_ui_connect_progress_model.h"

namespace qor {

class CommonUIConnectProgress : public QDialog {
  Q_OBJECT

 public:
  explicit CommonUIConnectProgress(QWidget* parent = nullptr);

  // Shows the window modally and runs work once it is up; returns when the window is hidden.
  void RunModal(std::function<void()> work);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  // The window cannot be closed by hand while a connection is being opened.
  void reject() override {}

 private:
  void Activate();

  CommonUIConnectProgressModel model_;
};

}  // namespace qor
