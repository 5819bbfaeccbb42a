#pragma once
// CommonUI: the importer's main window in interactive mode. It offers every operation of the
// program as a menu command and the main ones as toolbar buttons (myToolBar, dispatched on their
// keys), shows the activity list lstActivityLog (the program's ActivitySink: every LogActivity
// line of interactive work) and copies a clicked line into the first panel of its status bar
// StatusBar1.
//
// Loading (in the constructor): pictures from the icon manager (window icon "zintra"), the
// activity list emptied, "Configuration loaded from <path>" logged, and, when no collector is
// designated (ZINTRA\G2_SERVER_INTERFACE_ID not a non-zero number), the two guidance lines added
// to the list only.
//
// Imports run on the main thread through InteractiveImport: while one runs the window keeps
// repainting, shows its progress (pnlImportProgress) with a Cancel button that stops it at the
// next slot boundary, and the commands that would start a second import are disabled. Closing the
// window (also "Exit" and the "exit" button) ends the program: at once when idle; during an import
// the import is first stopped at the next slot boundary, so no value is left half-written.
//
// The import's own windows (date range, variable picker, super-user login, connection progress)
// are plugged into the program while the window lives (ImportDialogSeams).
// The configuration windows and the source read test are disabled during an import too, since
// they change what it reads or share its source. Saving a protected configuration asks for its password (ConfigPasswordSeam) while the
// window lives. The window geometry is remembered per user (WindowGeometry).
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>

#include "importer/core/driver/import_entry.h"

class QAction;
class QLabel;
class QToolBar;

namespace qor {

class ActivityList;
class IconManager;
class ImporterProgram;
class ImportProgressPanel;
class InteractiveImport;
class ServiceControl;
class ConfigPasswordSeam;
class ImportDialogSeams;

struct CommonUIOptions {
  // Where the window geometry is kept; empty: the user's settings of the program.
  QString geometryFile;
  // Opens a web page (Support menu, About window); empty: the desktop's browser.
  std::function<bool(const QUrl&)> openUrl;
  // The service manager the service windows watch; null: systemd. Must outlive the window.
  ServiceControl* serviceControl = nullptr;
};

class CommonUI : public QMainWindow {
  Q_OBJECT
 public:
  CommonUI(ImporterProgram& program, const IconManager& icons, CommonUIOptions options = {},
           QWidget* parent = nullptr);
  ~CommonUI() override;

  // The toolbar's dispatch: the key is compared exactly; a key of no button does nothing.
  void ButtonClick(const QString& key);

  ActivityList* activityList() const { return activityList_; }
  InteractiveImport& imports() const { return *imports_; }
  // The text of the status bar's first panel.
  QString statusText() const;

 signals:
  // The window has closed: the program ends.
  void programEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormLoad();
  void BuildCentralArea();
  void BuildMenus();
  void BuildToolBar();
  // Enables each command that may run now (no import running, its window present).
  void UpdateCommands();
  QAction* NewCommand(const QString& objectName, const QString& caption, const QString& iconKey = QString());

  // Menu commands.
  void RunImport(bool testMode, bool selectedVariables);
  void SaveAllConfiguration();
  void TestConnection();
  void UploadDefinition();
  void ShowAbout();
  void ShowHelpTopic(const char* topic);
  bool OpenUrl(const QUrl& url);
  void ImportStarted(const ImportRequest& request);
  void ImportFinished();

  ImporterProgram& program_;
  const IconManager& icons_;
  CommonUIOptions options_;
  std::unique_ptr<InteractiveImport> imports_;
  ActivityList* activityList_ = nullptr;
  ImportProgressPanel* progressPanel_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  // Asks the configuration password before a protected configuration is saved, while the window lives.
  std::unique_ptr<ConfigPasswordSeam> configPassword_;
  // The windows an interactive import opens (date range, variable picker, super-user login,
  // connection progress), plugged into the program's seams while the window lives.
  std::unique_ptr<ImportDialogSeams> importDialogs_;
  // The commands that start an import or change what it reads: disabled while one runs.
  QList<QAction*> importCommands_;
  QList<QAction*> selectedVariableCommands_;
  bool closeAfterImport_ = false;
};

}  // namespace qor
