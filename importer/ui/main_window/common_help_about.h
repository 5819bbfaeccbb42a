#pragma once
// CommonHelpAbout: the About window, read-only: the program's version (major.minor.revision), its
// description, the build line "<build> (Application)  66 (Type) 149 (Platform)", the product
// number and the legal notice, and a link to the vendor's web site, opened through the given
// opener. "Exit" closes it. Shown modal by the main window for one showing.
#include <QDialog>
#include <QUrl>
#include <functional>

namespace qor {

class IconManager;

class CommonHelpAbout : public QDialog {
  Q_OBJECT
 public:
  CommonHelpAbout(const IconManager& icons, std::function<bool(const QUrl&)> openUrl, QWidget* parent = nullptr);

  static QString VersionText();  // "Version 1.0.1"
  static QString BuildText();    // "Build 23 (Application)  66 (Type) 149 (Platform)"

 private:
  std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace qor
