#pragma once
// CommonCollectorHelpAbout: the collector's about box, shown modal over the tray or view window.
// A grid (grdAbout) lists the version, the program's comments text, the build ("10 (Application)  ")
// and the product name, one per line; lblLegal shows the legal notice; two link labels (lblLink1,
// lblLink2) open their address through the given opener; "Exit" (btnExit) closes the box.
#include <QDialog>
#include <QUrl>
#include <functional>

namespace qor {

class CommonCollectorHelpAbout : public QDialog {
  Q_OBJECT
 public:
  CommonCollectorHelpAbout(std::function<bool(const QUrl&)> openUrl, QWidget* parent = nullptr);

 private:
  std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace qor
