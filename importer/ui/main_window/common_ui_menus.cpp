// The main window's menu bar and toolbar (CommonUI::BuildMenus, BuildToolBar, ButtonClick).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/config_windows.h"
#include "common/ui/icon_manager.h"
#include "importer/ui/import_dialogs/common_last_run_viewer.h"
#include "importer/ui/main_window/common_ui.h"
#include "importer/ui/main_window/help_topics.h"
#include "importer/ui/main_window/support_links.h"

namespace qor {
namespace {

// Dynamic property name under which an action keeps the tooltip it shows when enabled. The follow
// lambda in BuildToolBar restores a button's tooltip from it.
constexpr const char* kEnabledToolTip = "qorEnabledToolTip";
// Dynamic property name that tags each toolbar action with its icon key, e.g. "wizard".
constexpr const char* kButtonKey = "qorButtonKey";


}  // namespace

void CommonUI::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("mnuBar"));
  // addMenu makes a submenu of parent when one is given, otherwise a top-level menu of top. The
  // menu and its menuAction get the object names name and name + "Item".
  auto addMenu = [this](QMenu* parent, QMenuBar* top, const QString& name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : top->addMenu(caption);
    menu->setObjectName(name);
    menu->setToolTipsVisible(true);
    menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
    return menu;
  };

  // File
  QMenu* file = addMenu(nullptr, bar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
  // The first argument is the object name that BuildToolBar and ButtonClick later pass to
  // findChild, so the names in their tables must match these.
  QAction* importAll = NewCommand(QStringLiteral("mnuImportAll"), QStringLiteral("Import &All"), QStringLiteral("wizard"));
  QAction* importSelected = NewCommand(QStringLiteral("mnuImportSelected"), QStringLiteral("Import For Selected &Variables"),
                                       QStringLiteral("selectvar"));
  QAction* exit = NewCommand(QStringLiteral("mnuExit"), QStringLiteral("E&xit"), QStringLiteral("exit"));
  file->addAction(importAll);
  file->addAction(importSelected);
  file->addSeparator();
  file->addAction(exit);
  // RunImport(testMode, selectedVariables): the File menu runs real imports, and the Test menu
  // runs the same two with testMode set to true.
  connect(importAll, &QAction::triggered, this, [this] { RunImport(false, false); });
  connect(importSelected, &QAction::triggered, this, [this] { RunImport(false, true); });
  connect(exit, &QAction::triggered, this, &QWidget::close);

  // Configuration
  QMenu* configuration = addMenu(nullptr, bar, QStringLiteral("mnuConfiguration"), QStringLiteral("&Configuration"));
  // Each window for one showing, modal over the main window.
  auto windowCommand = [this](QMenu* menu, const QString& name, const QString& caption, const QString& iconKey,
                              void (*open)(ImporterProgram&, QWidget*)) {
    // open is a plain function pointer captured by value. It is called with the program and this
    // window as owner.
    QAction* action = NewCommand(name, caption, iconKey);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, open] { open(program_, this); });
    return action;
  };
  // The five configuration actions are kept so they can join importCommands_ at the end.
  QList<QAction*> configurationWindows{
      windowCommand(configuration, QStringLiteral("mnuConfigZintra"), QStringLiteral("&Connection to Zintra"),
                    QStringLiteral("connect"), &OpenCommonConfigZintra),
      windowCommand(configuration, QStringLiteral("mnuConfigCollector"), QStringLiteral("Co&llector Configuration"),
                    QStringLiteral("settings"), &OpenCommonConfigCollector),
      windowCommand(configuration, QStringLiteral("mnuConfigSource"), QStringLiteral("&Source Configuration"),
                    QStringLiteral("folder"), &OpenCustomConfig),
      windowCommand(configuration, QStringLiteral("mnuConfigNTSvc"), QStringLiteral("Automated &Import Configuration"),
                    QStringLiteral("calendar"), &OpenCommonConfigNTSvc),
      windowCommand(configuration, QStringLiteral("mnuConfigAdvanced"), QStringLiteral("&Advanced Configuration"),
                    QStringLiteral("settings"), &OpenCommonConfigAdvanced)};
  configuration->addSeparator();
  QAction* saveAll =
      NewCommand(QStringLiteral("mnuSaveAll"), QStringLiteral("Sa&ve All Configuration"), QStringLiteral("save"));
  configuration->addAction(saveAll);
  connect(saveAll, &QAction::triggered, this, &CommonUI::SaveAllConfiguration);

  // Automated Import
  QMenu* automated = addMenu(nullptr, bar, QStringLiteral("mnuAutomatedImport"), QStringLiteral("&Automated Import"));
  QAction* activityLogView =
      NewCommand(QStringLiteral("mnuActivityLogView"), QStringLiteral("&Activity Log View"), QStringLiteral("setup"));
  QAction* statusAndControl =
      NewCommand(QStringLiteral("mnuStatusAndControl"), QStringLiteral("&Status And Control"), QStringLiteral("add"));
  automated->addAction(activityLogView);
  automated->addAction(statusAndControl);
  // A new activity window each time, modeless: several can be open at once.
  connect(activityLogView, &QAction::triggered, this, [this] {
    // When options_ carries a serviceControl, the window passes it on; otherwise the overload
    // without one is called.
    if (options_.serviceControl != nullptr) {
      OpenCommonNTActivity(program_, this, *options_.serviceControl);
    } else {
      OpenCommonNTActivity(program_, this);
    }
  });
  connect(statusAndControl, &QAction::triggered, this, [this] {
    if (options_.serviceControl != nullptr) {
      OpenCommonNTControl(program_, this, *options_.serviceControl);
    } else {
      OpenCommonNTControl(program_, this);
    }
  });
  QAction* lastRunDates =
      NewCommand(QStringLiteral("mnuLastRunDates"), QStringLiteral("&Last Run Dates"), QStringLiteral("calendar"));
  automated->addAction(lastRunDates);
  connect(lastRunDates, &QAction::triggered, this, [this] {
    // The viewer is a stack-local dialog shown modally and destroyed when exec returns.
    CommonLastRunViewer viewer(program_, this);
    viewer.exec();
  });

  // Test
  QMenu* test = addMenu(nullptr, bar, QStringLiteral("mnuTest"), QStringLiteral("&Test"));
  // windowCommand adds this action to the Test menu, so the Source Read Test sits above the
  // separator.
  QAction* sourceReadTest = windowCommand(test, QStringLiteral("mnuSourceReadTest"), QStringLiteral("&Source Read Test"),
                                          QStringLiteral("search"), &OpenCommonTestSource);
  test->addSeparator();
  QAction* testConnection = NewCommand(QStringLiteral("mnuTestConnection"), QStringLiteral("Test Connection to Zintra"),
                                       QStringLiteral("connect"));
  QAction* testImportAll = NewCommand(QStringLiteral("mnuTestImportAll"), QStringLiteral("Test Import All"));
  QAction* testImportSelected =
      NewCommand(QStringLiteral("mnuTestImportSelected"), QStringLiteral("Test Import For Selected &Variables"));
  test->addAction(testConnection);
  test->addAction(testImportAll);
  test->addAction(testImportSelected);
  connect(testConnection, &QAction::triggered, this, &CommonUI::TestConnection);
  connect(testImportAll, &QAction::triggered, this, [this] { RunImport(true, false); });
  connect(testImportSelected, &QAction::triggered, this, [this] { RunImport(true, true); });

  // Utilities
  QMenu* utilities = addMenu(nullptr, bar, QStringLiteral("mnuUtilities"), QStringLiteral("&Utilities"));
  QAction* upload = NewCommand(QStringLiteral("mnuUploadDefinition"), QStringLiteral("Upload definition file to Zintra"),
                               QStringLiteral("upload"));
  upload->setToolTip(QStringLiteral("Registers a collector definition package (*.g2_Server_lu) in Zintra"));
  utilities->addAction(upload);
  connect(upload, &QAction::triggered, this, &CommonUI::UploadDefinition);

  // Support
  QMenu* support = addMenu(nullptr, bar, QStringLiteral("mnuSupport"), QStringLiteral("&Support"));
  // Both captions come from SupportLinks, and no icon key is passed.
  QAction* releaseNotes = NewCommand(QStringLiteral("mnuReleaseNotes"), SupportLinks::ReleaseNotesCaption());
  QAction* updates = NewCommand(QStringLiteral("mnuCheckUpdates"), SupportLinks::UpdatesCaption());
  support->addAction(releaseNotes);
  support->addAction(updates);
  // Both links open through this window's OpenUrl and report problems through the program's
  // message box.
  connect(releaseNotes, &QAction::triggered, this,
          [this] { SupportLinks::OpenReleaseNotes(program_.msgBox(), [this](const QUrl& u) { return OpenUrl(u); }); });
  connect(updates, &QAction::triggered, this,
          [this] { SupportLinks::OpenUpdates(program_.msgBox(), [this](const QUrl& u) { return OpenUrl(u); }); });

  // Help
  QMenu* help = addMenu(nullptr, bar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
  // topic points at a string literal from HelpTopics, which has static storage, so capturing the
  // pointer stays valid for as long as the connection lives.
  auto helpItem = [this](QMenu* menu, const QString& name, const QString& caption, const char* topic,
                         const QString& iconKey = QString()) {
    QAction* action = NewCommand(name, caption, iconKey);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, topic] { ShowHelpTopic(topic); });
  };
  helpItem(help, QStringLiteral("mnuContents"), QStringLiteral("&Contents"), HelpTopics::kContents,
           QStringLiteral("help"));
  // Passing a parent menu nests the submenus: Help > Chapters > Release Notes.
  QMenu* chapters = addMenu(help, nullptr, QStringLiteral("mnuChapters"), QStringLiteral("Cha&pters"));
  helpItem(chapters, QStringLiteral("mnuStepByStep"), QStringLiteral("Step-by-step Configuration Instructions"),
           HelpTopics::kStepByStepConfiguration);
  helpItem(chapters, QStringLiteral("mnuIntroduction"), QStringLiteral("Introduction"), HelpTopics::kIntroduction);
  helpItem(chapters, QStringLiteral("mnuHowTos"), QStringLiteral("How To's"), HelpTopics::kHowTos);
  helpItem(chapters, QStringLiteral("mnuMainMenu"), QStringLiteral("Main Menu"), HelpTopics::kMainMenu);
  QMenu* releaseNotesChapter =
      addMenu(chapters, nullptr, QStringLiteral("mnuReleaseNotesChapter"), QStringLiteral("Release Notes"));
  helpItem(releaseNotesChapter, QStringLiteral("mnuReleaseNotesInterface"), QStringLiteral("Interface"),
           HelpTopics::kInterfaceReleaseNotes);
  helpItem(releaseNotesChapter, QStringLiteral("mnuReleaseNotesType"), QStringLiteral("Type"),
           HelpTopics::kTypeReleaseNotes);
  helpItem(releaseNotesChapter, QStringLiteral("mnuReleaseNotesPlatform"), QStringLiteral("Platform"),
           HelpTopics::kPlatformReleaseNotes);
  helpItem(chapters, QStringLiteral("mnuInterfaceSpecific"), QStringLiteral("Interface Specific Topics"),
           HelpTopics::kInterfaceSpecificTopics);
  help->addSeparator();
  QAction* about = NewCommand(QStringLiteral("mnuAbout"), QStringLiteral("&About"), QStringLiteral("zintra"));
  help->addAction(about);
  connect(about, &QAction::triggered, this, &CommonUI::ShowAbout);

  // importCommands_ ends up with ten actions: the four import commands, the five configuration
  // windows and the Source Read Test. selectedVariableCommands_ holds the two "selected variables"
  // commands.
  importCommands_ = {importAll, importSelected, testImportAll, testImportSelected};
  selectedVariableCommands_ = {importSelected, testImportSelected};
  // The windows that change what an import reads, or use its source, wait for it to end.
  importCommands_ << configurationWindows << sourceReadTest;
  // Each action's current tooltip is stored under kEnabledToolTip as its enabled-state tooltip.
  for (QAction* action : importCommands_) action->setProperty(kEnabledToolTip, action->toolTip());
}

void CommonUI::BuildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Toolbar"));
  toolBar_->setObjectName(QStringLiteral("myToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setIconSize(QSize(24, 24));
  // Disabling the toggle action keeps the toolbar from being hidden through the main window's
  // context menu.
  toolBar_->toggleViewAction()->setEnabled(false);

  // One toolbar entry: its caption, icon key, tooltip and the object name of the menu command it
  // mirrors.
  struct Button {
    const char* caption;
    const char* key;
    const char* tooltip;
    const char* command;  // the menu command it acts as (empty: its own action)
  };
  // The toolbar shows the buttons in this order. Help has no command, so it follows no menu
  // action, and Activity Log View has an empty tooltip.
  static const Button kButtons[] = {
      {"Import All", "wizard", "Imports Data For a Specified Date Range", "mnuImportAll"},
      {"Import For Vars", "selectvar", "Imports Data For a Set of Variables", "mnuImportSelected"},
      {"Activity Log View", "setup", "", "mnuActivityLogView"},
      {"Help", "help", "Displays Interface Documentation and Help", ""},
      {"About ...", "zintra", "Displays Information about this interface version", "mnuAbout"},
      {"Exit", "exit", "Exists Application", "mnuExit"},
  };
  for (const Button& b : kButtons) {
    const QString key = QString::fromLatin1(b.key);
    // Each button is named "tbr_" plus its key, e.g. "tbr_wizard", and the key also picks its
    // icon.
    QAction* button = NewCommand(QStringLiteral("tbr_") + key, QString::fromLatin1(b.caption), key);
    button->setProperty(kButtonKey, key);
    button->setToolTip(QString::fromLatin1(b.tooltip));
    // The tooltip from the table is saved before any follow() call can overwrite it.
    button->setProperty(kEnabledToolTip, button->toolTip());
    toolBar_->addAction(button);
    // Clicks go through ButtonClick by key rather than straight to the menu action.
    connect(button, &QAction::triggered, this, [this, key] { ButtonClick(key); });
    const QString command = QString::fromLatin1(b.command);
    if (command.isEmpty()) continue;
    // The button follows its command: disabled (and explained) when the command is.
    QAction* menuCommand = findChild<QAction*>(command);
    if (menuCommand == nullptr) continue;
    // The command's tooltip is copied only while the command is disabled and its tooltip is
    // neither empty nor just its caption without '&', which is what QAction returns when no
    // tooltip is set. For example, "Import &All" with tooltip "Import All" makes the button keep
    // its own tooltip.
    auto follow = [button, menuCommand] {
      button->setEnabled(menuCommand->isEnabled());
      if (!menuCommand->isEnabled() && !menuCommand->toolTip().isEmpty() &&
          menuCommand->toolTip() != menuCommand->text().remove(QLatin1Char('&'))) {
        button->setToolTip(menuCommand->toolTip());
      } else {
        button->setToolTip(button->property(kEnabledToolTip).toString());
      }
    };
    // Called once so the button starts in step with its command, then again on every changed
    // signal. Using button as the context object ends the connection if the button is destroyed.
    follow();
    connect(menuCommand, &QAction::changed, button, follow);
  }
}

void CommonUI::ButtonClick(const QString& key) {
  // Maps button keys to command object names, matching kButtons. The "help" key is handled
  // separately below.
  static const std::pair<const char*, const char*> kCommands[] = {
      {"wizard", "mnuImportAll"}, {"selectvar", "mnuImportSelected"}, {"setup", "mnuActivityLogView"},
      {"zintra", "mnuAbout"},     {"exit", "mnuExit"},
  };
  if (key == QLatin1String("help")) {
    ShowHelpTopic(HelpTopics::kContents);
    return;
  }
  for (const auto& [buttonKey, command] : kCommands) {
    if (key != QLatin1String(buttonKey)) continue;
    QAction* action = findChild<QAction*>(QLatin1String(command));
    // The action is triggered only while it is enabled, so a toolbar click cannot start what the
    // menu forbids. An unknown key does nothing.
    if (action != nullptr && action->isEnabled()) action->trigger();
    return;
  }
}

}  // namespace qor
