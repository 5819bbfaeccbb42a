// The main window without imports: what it shows at load, its menus and toolbar, the activity list,
// the status bar, saving the configuration, the Support and Help menus, the About window, the host
// connection test and the remembered geometry.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "common/importer_config_keys.h"
#include "common/program_identity.h"
#include "importer/core/program/importer_startup.h"
#include "importer/ui/main_window/activity_list.h"
#include "importer/ui/main_window/start_interactive.h"
#include "importer/ui/main_window/support_links.h"
#include "importer/ui/main_window/vendor_info.h"
#include "tests/importer_ui/main_window_fixture.h"

namespace qor::ui::test {
namespace {

// The exact text the list shows when no collector is designated.
const QString kNoDesignation = QStringLiteral(
    "WARNING : No designation has been made for this collector instance. Use 'Configuration\\Collector "
    "Configuration' to set it.");
// The second guidance line, which always follows the warning.
const QString kGoToHelp =
    QStringLiteral("Go to 'Help\\Chapters\\Step-by-step Configuration Instructions' for configuration help");

TEST_F(MainWindowTest, LoadsWithCaptionIconAndTheConfigurationLine) {
  Set(ImporterKeys::kG2ServerInterfaceId, QStringLiteral("7"));
  CommonUI& w = OpenWindow();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("M30871 Zintra Indirect Server-Side Interface to Rockwell Factory Talk "
                                            "SE v1.0.1 - Interactive Mode"));
  // The caption must be the same one the start-up code computes, not just the literal above it.
  EXPECT_EQ(w.windowTitle(), ImporterStartup::InteractiveCaption());
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_TRUE(w.isVisible());
  ASSERT_NE(w.findChild<QListWidget*>(QStringLiteral("lstActivityLog")), nullptr);
  ASSERT_NE(w.findChild<QToolBar*>(QStringLiteral("myToolBar")), nullptr);
  ASSERT_NE(w.findChild<QStatusBar*>(QStringLiteral("StatusBar1")), nullptr);
  const QString line = QStringLiteral("Configuration loaded from ") + program_->config().path();
  // At load the configuration line is the only line in the list, and it goes to the log file too.
  EXPECT_EQ(ListLines(), QStringList{line});
  EXPECT_TRUE(LogLines().contains(line));
  // The list is the program's activity sink while the window lives.
  program_->LogActivity(QStringLiteral("a line of work"), 0);
  EXPECT_EQ(ListLines().last(), QStringLiteral("a line of work"));
  // With the window gone, activity still reaches the log file and nothing writes to the destroyed
  // list.
  window_.reset();
  program_->LogActivity(QStringLiteral("after the window"), 0);  // the log only, no dangling list
  EXPECT_TRUE(LogLines().contains(QStringLiteral("after the window")));
}

TEST_F(MainWindowTest, NoDesignationGuidanceGoesToTheListOnlyAndLeavesEveryCommandAvailable) {
  struct Case {
    const char* interfaceId;
    bool guidance;
  };
  // Zero, blank, non-numeric and fractional values all count as no designation. Spaces around a
  // positive whole number are accepted.
  const Case cases[] = {{"0", true}, {"", true}, {"abc", true}, {" 0 ", true}, {"0.4", true},
                        {"1", false}, {" 12 ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interfaceId);
    Set(ImporterKeys::kG2ServerInterfaceId, QString::fromLatin1(c.interfaceId));
    OpenWindow();
    const QStringList lines = ListLines();
    if (c.guidance) {
      // A missing designation adds exactly the two guidance lines after the configuration line;
      // each OpenWindow makes a new window, so each case starts from a fresh list.
      ASSERT_EQ(lines.size(), 3);
      EXPECT_EQ(lines.at(1), kNoDesignation);
      EXPECT_EQ(lines.at(2), kGoToHelp);
    } else {
      EXPECT_EQ(lines.size(), 1);
    }
    EXPECT_TRUE(Action(QStringLiteral("mnuImportAll"))->isEnabled());
    EXPECT_TRUE(Action(QStringLiteral("mnuTestImportAll"))->isEnabled());
    EXPECT_TRUE(Action(QStringLiteral("mnuTestConnection"))->isEnabled());
    EXPECT_TRUE(Action(QStringLiteral("mnuSaveAll"))->isEnabled());
  }
  // Straight to the list: never into the log file.
  EXPECT_FALSE(LogLines().contains(kNoDesignation));
  EXPECT_FALSE(LogLines().contains(kGoToHelp));
}

TEST_F(MainWindowTest, MenusHoldEveryCommandInOrderAndLaterWindowsAreDisabledWithTheirReason) {
  OpenWindow();
  // Turns a menu into its captions, with "-" for each separator, so whole menus can be compared in
  // order.
  auto captions = [](const QMenu* menu) {
    QStringList result;
    for (const QAction* a : menu->actions()) result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
  };
  QStringList top;
  for (const QAction* a : window().menuBar()->actions()) top << a->text();
  EXPECT_EQ(top, (QStringList{"&File", "&Configuration", "&Automated Import", "&Test", "&Utilities", "&Support",
                              "&Help"}));
  // The vendor site name is taken from VendorInfo, so these captions follow it rather than a
  // copied literal.
  const QString site = QString::fromLatin1(VendorInfo::kWebSiteName);
  const std::pair<const char*, QStringList> menus[] = {
      {"mnuFile", {"Import &All", "Import For Selected &Variables", "-", "E&xit"}},
      {"mnuConfiguration",
       {"&Connection to Zintra", "Co&llector Configuration", "&Source Configuration", "Automated &Import Configuration",
        "&Advanced Configuration", "-", "Sa&ve All Configuration"}},
      {"mnuAutomatedImport", {"&Activity Log View", "&Status And Control", "&Last Run Dates"}},
      {"mnuTest",
       {"&Source Read Test", "-", "Test Connection to Zintra", "Test Import All", "Test Import For Selected &Variables"}},
      {"mnuUtilities", {"Upload definition file to Zintra"}},
      {"mnuSupport",
       {QStringLiteral("View Most Recent Release Notes on ") + site, QStringLiteral("Check for New Updates on ") + site}},
      {"mnuHelp", {"&Contents", "Cha&pters", "-", "&About"}},
      {"mnuChapters",
       {"Step-by-step Configuration Instructions", "Introduction", "How To's", "Main Menu", "Release Notes",
        "Interface Specific Topics"}},
      {"mnuReleaseNotesChapter", {"Interface", "Type", "Platform"}},
  };
  for (const auto& [name, expected] : menus) {
    const QMenu* menu = window().findChild<QMenu*>(QLatin1String(name));
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(captions(menu), expected) << name;
  }

  // A window of a later version: disabled, never silently doing nothing, and saying what it opens.
  for (QAction* a : window().findChildren<QAction*>()) {
    // Every disabled menu item needs a tooltip, and the tooltip must be more than its caption with
    // the accelerator ampersands removed.
    if (a->objectName().startsWith(QStringLiteral("mnu")) && !a->isEnabled()) {
      EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
      EXPECT_NE(a->toolTip(), QString(a->text()).remove(QLatin1Char('&'))) << a->objectName().toStdString();
    }
  }
}

TEST_F(MainWindowTest, ConfigurationAndServiceWindowsOpenFromTheirMenuItems) {
  OpenWindow();
  // Modal: loaded for one showing over the main window.
  const std::pair<const char*, const char*> modal[] = {
      {"mnuConfigZintra", "CommonConfigZintra"},   {"mnuConfigCollector", "CommonConfigCollector"},
      {"mnuConfigSource", "CustomConfig"},         {"mnuConfigNTSvc", "CommonConfigNTSvc"},
      {"mnuConfigAdvanced", "CommonConfigAdvanced"}, {"mnuStatusAndControl", "CommonNTControl"},
      {"mnuSourceReadTest", "CommonTestSource"},
  };
  // For each item, the window that opens is checked for its object name and for being owned by the
  // main window, then closed. After closing it must no longer exist as a child of the main window.
  for (const auto& [item, windowName] : modal) {
    SCOPED_TRACE(item);
    QString shown;
    QWidget* owner = nullptr;
    WhenModal([&](QWidget* w) {
      shown = w->objectName();
      owner = w->parentWidget();
      w->close();
    });
    QAction* action = Action(QLatin1String(item));
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(shown, QLatin1String(windowName));
    EXPECT_EQ(owner, &window());
    EXPECT_EQ(window().findChild<QWidget*>(QLatin1String(windowName)), nullptr);  // unloaded after closing
  }
  // The activity log view: a new modeless window each time, so several can be open.
  Action(QStringLiteral("mnuActivityLogView"))->trigger();
  window().ButtonClick(QStringLiteral("setup"));
  const QList<QWidget*> views = window().findChildren<QWidget*>(QStringLiteral("CommonNTActivity"));
  EXPECT_EQ(views.size(), 2);
  for (QWidget* view : views) {
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());
    view->close();
  }
}

TEST_F(MainWindowTest, ToolbarButtonsCarryTheirCaptionsKeysAndTooltips) {
  OpenWindow();
  const QToolBar* bar = window().findChild<QToolBar*>(QStringLiteral("myToolBar"));
  ASSERT_NE(bar, nullptr);
  struct Button {
    const char* caption;
    const char* key;
    const char* tooltip;  // as enabled
  };
  const Button expected[] = {
      {"Import All", "wizard", "Imports Data For a Specified Date Range"},
      {"Import For Vars", "selectvar", "Imports Data For a Set of Variables"},
      {"Activity Log View", "setup", nullptr},
      {"Help", "help", "Displays Interface Documentation and Help"},
      {"About ...", "zintra", "Displays Information about this interface version"},
      {"Exit", "exit", "Exists Application"},
  };
  const QList<QAction*> actions = bar->actions();
  // The toolbar holds exactly these six buttons, in this order.
  ASSERT_EQ(actions.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(actions[i]->text(), QLatin1String(expected[i].caption));
    EXPECT_EQ(actions[i]->property("qorButtonKey").toString(), QLatin1String(expected[i].key));
    EXPECT_FALSE(actions[i]->icon().isNull());
    // IconManager has a picture of its own for the key, so the non-null icon is not just the
    // placeholder.
    EXPECT_TRUE(IconManager::has(QLatin1String(expected[i].key)));  // its own picture, not the placeholder
    // A tooltip is compared only for a button that is enabled and expects one. The Activity Log
    // View button sets no expectation.
    if (expected[i].tooltip != nullptr && actions[i]->isEnabled()) {
      EXPECT_EQ(actions[i]->toolTip(), QLatin1String(expected[i].tooltip));
    }
  }
  // Activity Log View is always available. Import For Vars is enabled exactly when a variable
  // picker is plugged in.
  EXPECT_TRUE(actions[2]->isEnabled());
  EXPECT_EQ(actions[1]->isEnabled(), program_->seams().variablePicker != nullptr);
}

TEST_F(MainWindowTest, ToolbarKeysAreComparedExactlyAndOtherKeysDoNothing) {
  OpenWindow();
  // "help" opens the contents; "zintra" the About window; "exit" ends the program.
  window().ButtonClick(QStringLiteral("help"));
  // The key "help" opens the contents page from the help folder copied into the program folder.
  EXPECT_EQ(helpPages_, QStringList{home() + QStringLiteral("/help/12036.html")});

  // Keys differing in case or with trailing spaces, empty keys and unknown keys must all do
  // nothing. Each of them is checked by the assertions after the loop.
  for (const char* other : {"HELP", "Help", "Exit", "EXIT", "wizard ", "", "unknown", "Zintra", "save", "close"}) {
    SCOPED_TRACE(other);
    window().ButtonClick(QLatin1String(other));
  }
  EXPECT_EQ(helpPages_.size(), 1);
  EXPECT_EQ(programEnded_, 0);
  EXPECT_TRUE(window().isVisible());
  // No box is shown and no import starts for any unknown key.
  EXPECT_TRUE(presenter_.boxes.empty());
  EXPECT_FALSE(LogLines().contains(QStringLiteral("Import started.")));

  bool aboutShown = false;
  WhenModal([&](QWidget* modal) {
    aboutShown = modal->objectName() == QStringLiteral("CommonHelpAbout");
    modal->close();
  });
  window().ButtonClick(QStringLiteral("zintra"));
  EXPECT_TRUE(aboutShown);

  window().ButtonClick(QStringLiteral("exit"));
  EXPECT_EQ(programEnded_, 1);
  EXPECT_FALSE(window().isVisible());
}

// The list shows a line with its tabs expanded for alignment, but a click copies the line exactly
// as it was logged into the first status bar panel.
TEST_F(MainWindowTest, ClickingALineCopiesItIntoTheStatusBarsFirstPanel) {
  OpenWindow();
  program_->LogActivity(QStringLiteral("first"), 0);
  program_->LogActivity(QStringLiteral("Wrote 03/04/2026 01:00  PLANT1:101\tTank 1 level\t42 %"), 0);
  program_->LogActivity(QStringLiteral("last"), 0);
  QListWidget* list = window().activityList();
  // Appending selects the newest line without touching the status text.
  EXPECT_EQ(list->currentRow(), list->count() - 1);  // the newest line is selected
  EXPECT_EQ(window().statusText(), QString());        // appending copies nothing

  QListWidgetItem* item = list->item(list->count() - 2);
  // Clicks at the centre of the second-to-last item, the line with tabs.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  // The line as written (with its tabs), not as the list lines it up.
  EXPECT_EQ(window().statusText(), QStringLiteral("Wrote 03/04/2026 01:00  PLANT1:101\tTank 1 level\t42 %"));
  EXPECT_EQ(item->text(), QStringLiteral("Wrote 03/04/2026 01:00  PLANT1:101      Tank 1 level    42 %"));
  QLabel* panel = window().statusBar()->findChild<QLabel*>(QStringLiteral("StatusBar1Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->text(), window().statusText());
  // A very long line does not widen the window.
  const int width = window().width();
  program_->LogActivity(QString(2000, QLatin1Char('x')), 0);
  QListWidgetItem* longLine = list->item(list->count() - 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(longLine).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(window().width(), width);
}

TEST_F(MainWindowTest, TheListFollowsTheLogVerbosity) {
  OpenWindow();
  // With verbosity 2, levels 0 to 2 reach the list and levels 3 and 4 do not.
  program_->log().setVerbosity(2);
  for (int level = 0; level <= 4; ++level) program_->LogActivity(QStringLiteral("level %1").arg(level), level);
  const QStringList lines = ListLines();
  EXPECT_TRUE(lines.contains(QStringLiteral("level 2")));
  EXPECT_FALSE(lines.contains(QStringLiteral("level 3")));
  EXPECT_FALSE(lines.contains(QStringLiteral("level 4")));
}

// The list limits as the program applies them to its sink: emptied before a line when it holds
// more than the first limit, after it when it then holds more than the second.
TEST(MainWindowActivityLimits, TheProgramsThresholdsEmptyTheWindowsList) {
  QTemporaryDir dir;
  ProgramOptions options;
  options.programFolder = dir.path();
  // The limits are 5 before a line and 3 after it. Start: 3 lines. Logging "a" gives 3 > 5 false,
  // so the line is added; then 4 > 3 is true, so the list is emptied. After "b", "c" and "d" the
  // list holds 3, and 3 > 3 is false, so it stays.
  options.activityList = {5, 3};
  ImporterProgram program(std::move(options));
  RecordingPresenter presenter;
  program.core().setMessageBoxPresenter(&presenter);
  // This test builds its own program and window without the fixture. The window is reset and the
  // log closed at the end, in the same order the fixture uses.
  ASSERT_TRUE(program.Start(QString()));
  IconManager icons;
  CommonUIOptions windowOptions;
  windowOptions.geometryFile = dir.filePath(QStringLiteral("geometry.ini"));
  std::unique_ptr<CommonUI> w = StartInteractive(program, icons, windowOptions);
  ActivityList& list = *w->activityList();
  // 1 configuration line + 2 guidance lines (no collector designated): 3 lines.
  ASSERT_EQ(list.count(), 3);
  program.LogActivity(QStringLiteral("a"), 0);  // 4 > 3: emptied after the line
  EXPECT_EQ(list.count(), 0);
  for (const char* line : {"b", "c", "d"}) program.LogActivity(QLatin1String(line), 0);
  EXPECT_EQ(list.lines(), (QStringList{"b", "c", "d"}));
  // Clearing the activity log also empties the window's list.
  program.ClearActivityLog();
  EXPECT_EQ(list.count(), 0);
  w.reset();
  program.log().closeLog();
}

TEST_F(MainWindowTest, SaveAllConfigurationReportsTheOutcome) {
  OpenWindow();
  QAction* save = Action(QStringLiteral("mnuSaveAll"));
  // The first save writes whatever the start-up left changed, and its box is discarded so the
  // following checks see only their own boxes.
  save->trigger();  // whatever the start-up left changed is written now
  presenter_.boxes.clear();

  // A save with nothing changed is reported as a failure, both in a box and with "nothing to save"
  // in the list.
  save->trigger();  // nothing changed since
  ASSERT_EQ(presenter_.boxes.size(), 1u);
  EXPECT_EQ(presenter_.boxes[0].prompt, QStringLiteral("Unable to save configuration"));
  EXPECT_EQ(presenter_.boxes[0].buttons, MsgBox::kExclamation);
  EXPECT_TRUE(ListLines().last().contains(QStringLiteral("nothing to save")));

  // A changed value is written to the configuration file and reported as saved.
  Set(ImporterKeys::kM30871Path, QStringLiteral("/srv/plant/data"));
  save->trigger();
  ASSERT_EQ(presenter_.boxes.size(), 2u);
  EXPECT_EQ(presenter_.boxes[1].prompt, QStringLiteral("Saved successfully"));
  EXPECT_EQ(presenter_.boxes[1].buttons, MsgBox::kInformation);
  QFile file(program_->config().path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("/srv/plant/data"));
  file.close();

  // A protected configuration asks for its password first; cancelled: refused, the file keeps its value.
  Set(ImporterKeys::kPasswordProtectConfig, QStringLiteral("YES"));
  Set(ImporterKeys::kM30871Path, QStringLiteral("/elsewhere"));
  QString asked;
  WhenModal([&](QWidget* w) {
    asked = w->objectName();
    w->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
  });
  save->trigger();
  EXPECT_EQ(asked, QStringLiteral("CommonAskForConfigPassword"));
  ASSERT_EQ(presenter_.boxes.size(), 3u);
  EXPECT_EQ(presenter_.boxes[2].prompt, QStringLiteral("Unable to save configuration"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("/elsewhere"));
}

TEST_F(MainWindowTest, SupportMenuAsksFirstAndOpensTheVendorsPageUnlessCancelled) {
  OpenWindow();
  const QString site = QString::fromLatin1(VendorInfo::kWebSiteName);
  const QString company = QString::fromLatin1(VendorInfo::kCompanyName);
  struct Case {
    const char* item;
    int answer;
    QString title;
    QString prompt;
    QUrl url;
  };
  const Case cases[] = {
      {"mnuReleaseNotes", MsgBox::kOk, QStringLiteral("Online Release Notes"),
       QStringLiteral("After clicking OK, you will be redirected to online Zintra Knowledgebase \n(") + site +
           QStringLiteral(") where the latest release notes article resides.\n\nNote : No information will be "
                          "transmitted to or from ") +
           company + QStringLiteral("\n\n"),
       QUrl(QString::fromLatin1(VendorInfo::kWebSiteUrl) + QStringLiteral("instantkb/article.aspx?id=") +
            QLatin1String(VendorInfo::kReleaseNotesArticle))},
      {"mnuReleaseNotes", MsgBox::kCancel, QStringLiteral("Online Release Notes"), QString(), QUrl()},
      {"mnuCheckUpdates", MsgBox::kOk, QStringLiteral("Check New Update Packages"),
       QStringLiteral("After clicking OK, you will be redirected to the support area of ") + site +
           QStringLiteral("\nto check for new update packages for this interface\n\nNote : No information will be "
                          "transmitted to or from ") +
           company + QStringLiteral("\n\n"),
       QUrl(QString::fromLatin1(VendorInfo::kWebSiteUrl) + QStringLiteral("support_product_jump.aspx?id=30871"))},
      {"mnuCheckUpdates", MsgBox::kCancel, QStringLiteral("Check New Update Packages"), QString(), QUrl()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + (c.answer == MsgBox::kOk ? " OK" : " Cancel"));
    presenter_.boxes.clear();
    openedUrls_.clear();
    // Each case queues one answer for the question box, so the single box shown takes either OK or
    // Cancel.
    presenter_.answers = {c.answer};
    Action(QLatin1String(c.item))->trigger();
    ASSERT_EQ(presenter_.boxes.size(), 1u);
    EXPECT_EQ(presenter_.boxes[0].title, c.title);
    // Both items ask an OK/Cancel question with the question icon before opening anything.
    EXPECT_EQ(presenter_.boxes[0].buttons, MsgBox::kQuestion | MsgBox::kOkCancel);
    // The prompt is checked only in the OK cases. The Cancel cases leave it empty, since it is the
    // same box.
    if (!c.prompt.isEmpty()) {
      EXPECT_EQ(presenter_.boxes[0].prompt, c.prompt);
    }
    // Cancel opens nothing; OK opens exactly the page built from the vendor site address.
    if (c.answer == MsgBox::kCancel) {
      EXPECT_TRUE(openedUrls_.isEmpty());
    } else {
      EXPECT_EQ(openedUrls_, QList<QUrl>{c.url});
    }
  }
}

TEST_F(MainWindowTest, HelpMenuOpensItsTopicsFromTheShippedHelpFolder) {
  OpenWindow();
  const std::pair<const char*, const char*> topics[] = {
      {"mnuContents", "12036"},        {"mnuStepByStep", "12069"},          {"mnuIntroduction", "12030"},
      {"mnuHowTos", "12031"},          {"mnuMainMenu", "12032"},            {"mnuReleaseNotesInterface", "12067"},
      {"mnuReleaseNotesType", "12068"}, {"mnuReleaseNotesPlatform", "12033"}, {"mnuInterfaceSpecific", "12034"},
  };
  for (const auto& [item, topic] : topics) {
    SCOPED_TRACE(item);
    helpPages_.clear();
    // Each item opens its page as a file in the help folder copied into the program folder.
    Action(QLatin1String(item))->trigger();
    // Only a page that exists is opened: every topic of the menu ships its page.
    EXPECT_EQ(helpPages_, QStringList{home() + QStringLiteral("/help/") + QLatin1String(topic) +
                                      QStringLiteral(".html")});
  }
  // The interface release notes are the online article's number.
  EXPECT_EQ(QLatin1String(VendorInfo::kReleaseNotesArticle), QStringLiteral("12067"));
  // A missing page shows nothing and reports nothing.
  QFile::remove(home() + QStringLiteral("/help/12030.html"));
  helpPages_.clear();
  Action(QStringLiteral("mnuIntroduction"))->trigger();
  EXPECT_TRUE(helpPages_.isEmpty());
  EXPECT_TRUE(presenter_.boxes.empty());
}

TEST_F(MainWindowTest, AboutWindowShowsTheVersionBlockAndLinksTheVendorsSite) {
  OpenWindow();
  QStringList texts;
  bool exitClosed = false;
  WhenModal([&](QWidget* about) {
    for (const char* name : {"lblTitle", "lblDescription", "lblVersion", "lblBuild", "lblProduct", "lblLegal"}) {
      const QLabel* label = about->findChild<QLabel*>(QLatin1String(name));
      texts << (label ? label->text() : QStringLiteral("<missing>"));
    }
    QLabel* site = about->findChild<QLabel*>(QStringLiteral("lblWebSite"));
    // Activating the site label must open the vendor web site through the fixture's URL opener,
    // which only records the address.
    if (site != nullptr) emit site->linkActivated(SupportLinks::WebSiteUrl().toString());
    QPushButton* exit = about->findChild<QPushButton*>(QStringLiteral("btnExit"));
    if (exit != nullptr) {
      EXPECT_EQ(exit->text(), QStringLiteral("Exit"));
      // The Exit button must close the About window.
      exit->click();
      exitClosed = !about->isVisible();
    }
  });
  Action(QStringLiteral("mnuAbout"))->trigger();
  EXPECT_TRUE(exitClosed);
  EXPECT_EQ(texts, (QStringList{"Zintra_M30871_Interface",
                                "Zintra Indirect Server-Side Interface to Rockwell Factory Talk SE", "Version 1.0.1",
                                "Build 23 (Application)  66 (Type) 149 (Platform)", "Product 30871",
                                QString::fromLatin1(VendorInfo::kLegalNotice)}));
  EXPECT_EQ(openedUrls_, QList<QUrl>{QUrl(QString::fromLatin1(VendorInfo::kWebSiteUrl))});
}

TEST_F(MainWindowTest, TestConnectionReportsTheOutcome) {
  MakeDemoPlant();
  OpenWindow();
  QAction* test = Action(QStringLiteral("mnuTestConnection"));

  // A working host gives the connecting line and the established line with no box at all.
  test->trigger();
  EXPECT_TRUE(presenter_.boxes.empty());
  QStringList lines = ListLines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Connecting to Zintra server '") + hostFolder() +
                                            QStringLiteral("' ..."));
  EXPECT_EQ(lines.last(), QStringLiteral("Connection to Zintra was established."));

  // A host that is not there.
  Set(ImporterKeys::kConnectionDataSource, home() + QStringLiteral("/no-such-host"));
  test->trigger();
  ASSERT_EQ(presenter_.boxes.size(), 1u);
  EXPECT_EQ(presenter_.boxes[0].title, QStringLiteral("Failed to connect to Zintra"));
  EXPECT_TRUE(presenter_.boxes[0].prompt.startsWith(QStringLiteral("Error :\n"))) << presenter_.boxes[0].prompt.toStdString();
  EXPECT_GT(presenter_.boxes[0].prompt.size(), 8);
  EXPECT_EQ(presenter_.boxes[0].buttons, MsgBox::kExclamation);
  EXPECT_EQ(ListLines().last(), QStringLiteral("Failed to Connect to Zintra."));
  // The error text must not include the host schema password.
  EXPECT_FALSE(presenter_.boxes[0].prompt.contains(program_->secrets().hostSchemaPassword));

  // Settings the connection manager refuses.
  Set(ImporterKeys::kConnectionProvider, QStringLiteral("  "));
  test->trigger();
  ASSERT_EQ(presenter_.boxes.size(), 2u);
  EXPECT_EQ(presenter_.boxes[1].prompt, QStringLiteral("Unable to init Zintra Connection Manager"));
  EXPECT_EQ(presenter_.boxes[1].buttons, MsgBox::kExclamation);
}

TEST_F(MainWindowTest, UploadDefinitionRegistersTheChosenPackageAndReportsAFailure) {
  MakeDemoPlant();
  OpenWindow();
  const QString package = home() + QStringLiteral("/sample.g2_Server_lu");
  QProcess make;
  // The sample package is made by a shell script from the source tree, so bash must be available.
  make.start(QStringLiteral("bash"), {QStringLiteral(QOR_SOURCE_DIR "/deploy/definition/make_sample_package.sh"), package});
  ASSERT_TRUE(make.waitForFinished(30000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  // Counts the rows of the definition table in the root schema, read from a full host snapshot.
  auto registered = [this] {
    const QStringList rows = HostSnapshot();
    return std::count_if(rows.begin(), rows.end(),
                         [](const QString& row) { return row.startsWith(QStringLiteral("QORROOT.g2_Server_LU|")); });
  };
  const auto before = registered();
  QAction* upload = Action(QStringLiteral("mnuUploadDefinition"));
  ASSERT_TRUE(upload->isEnabled());
  // Queues the answer for the next file dialog: an empty path rejects it, any other path is
  // selected and accepted.
  auto choose = [](const QString& path) {
    WhenModal([path](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Please Locate your new Definition File."));
      EXPECT_TRUE(dialog->nameFilters().contains(QStringLiteral("G2_Server_LU Files (*.g2_Server_lu)")));
      if (path.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept() checks the file
      }
    });
  };

  // No file chosen: nothing uploaded, nothing reported as a failure.
  choose(QString());
  upload->trigger();
  EXPECT_TRUE(presenter_.boxes.empty());
  EXPECT_FALSE(ListLines().contains(QStringLiteral("Upload Failed.")));
  EXPECT_EQ(registered(), before);

  choose(package);
  upload->trigger();
  EXPECT_TRUE(presenter_.boxes.empty());
  EXPECT_TRUE(ListLines().contains(QStringLiteral("Upload Successful")));
  EXPECT_EQ(registered(), before + 1);

  // The same definition again is refused: the upload's message, then "Failed to upload".
  choose(package);
  upload->trigger();
  ASSERT_GE(presenter_.boxes.size(), 1u);
  EXPECT_EQ(presenter_.boxes.back().prompt, QStringLiteral("Failed to upload"));
  EXPECT_EQ(presenter_.boxes.back().buttons, MsgBox::kOkOnly);
  EXPECT_EQ(ListLines().last(), QStringLiteral("Upload Failed."));
  EXPECT_EQ(registered(), before + 1);
}

TEST_F(MainWindowTest, GeometryIsRememberedAndTheWindowHasSensibleMinimums) {
  CommonUI& first = OpenWindow();
  EXPECT_GE(first.minimumWidth(), 500);
  EXPECT_GE(first.minimumHeight(), 300);
  // The size is stored when the window closes, and closing also ends the program once.
  first.resize(1111, 666);
  first.close();
  EXPECT_EQ(programEnded_, 1);

  // A new window made from the same geometry file opens at the stored size.
  CommonUI& second = OpenWindow();
  EXPECT_EQ(second.size(), QSize(1111, 666));
  // Too small a stored size is raised to the minimum.
  second.resize(100, 100);
  EXPECT_GE(second.width(), second.minimumWidth());
}

}  // namespace
}  // namespace qor::ui::test
