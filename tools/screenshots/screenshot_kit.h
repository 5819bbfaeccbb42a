#pragma once
// What the screenshot programs share: their output stream, a message box presenter that lists
// boxes instead of showing them (nothing may wait for a click), the deploy folder, and the camera
// that shows a window, lets it paint and saves what it shows as <folder>/<name>.png.
#include <QString>
#include <QTextStream>
#include <optional>

#include "foundation/msgbox/qor_msgbox_handler.h"

class QWidget;

namespace qor::shots {

QTextStream& Out();

class ListingPresenter : public MessageBoxPresenter {
 public:
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override;
};

// The folder given, else QOR_DEPLOY_DIR, else a "deploy" folder beside the program or in one of its
// parent folders, holding marker (a script path inside it); empty when none does.
QString FindDeploy(const QString& given, const QString& marker);

class Shooter {
 public:
  explicit Shooter(QString folder) : folder_(std::move(folder)) {}
  // False (and counted) when the picture could not be saved.
  bool shoot(QWidget* window, const QString& name);
  int failures() const { return failures_; }

 private:
  QString folder_;
  int failures_ = 0;
};

}  // namespace qor::shots
