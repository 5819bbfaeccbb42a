// m30871_screenshots: pictures of the importer's windows for review (scripts/screenshots.sh).
// It opens the main window on a prepared program folder (configuration, host and data files
// already in place), runs one real import over the given range with the window's own command,
// and writes PNGs of the windows (Qt's own grab) into the output folder:
//   main_window_loaded.png, main_window_importing.png, main_window_after_import.png,
//   menu_<name>.png for each menu, about.png, and the import's own windows: variable_picker.png,
//   date_range_utc.png (that import is then cancelled) and last_run_dates.png
// Message boxes are answered OK without being shown and listed on standard error, so an
// unattended run never blocks. The configuration file is not changed: the range is set in
// memory only.
//   m30871_screenshots --home FOLDER --out FOLDER --from "MM-dd-yyyy HH:mm:ss" --to "MM-dd-yyyy HH:mm:ss"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "common/importer_config_keys.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/program/importer_program.h"
#include "common/ui/icon_manager.h"
#include "importer/ui/main_window/activity_list.h"
#include "importer/ui/main_window/common_help_about.h"
#include "importer/ui/main_window/interactive_import.h"
#include "importer/ui/main_window/start_interactive.h"

namespace {

using namespace qor;

class AnsweringPresenter : public MessageBoxPresenter {
 public:
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    QTextStream(stderr) << "message box: " << title.value_or(QString()) << ": " << prompt << Qt::endl;
    return MsgBox::kOk;
  }
};

QString Argument(const QStringList& args, const QString& name) {
  const qsizetype i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// Runs act on each modal window as it comes up, in turn, until acts is used up.
void OnModalWindows(QList<std::function<void(QWidget*)>> acts) {
  if (acts.isEmpty()) return;
  QTimer::singleShot(20, [acts]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      OnModalWindows(acts);
      return;
    }
    std::function<void(QWidget*)> act = acts.takeFirst();
    OnModalWindows(acts);  // armed before act, which may open the next window
    act(modal);
  });
}

void Trigger(QWidget* window, const char* key) {
  if (auto* action = window->findChild<QAction*>(QLatin1String(key))) action->trigger();
}

bool Save(QWidget& widget, const QString& folder, const QString& name) {
  QCoreApplication::processEvents();
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  const bool saved = widget.grab().save(path);
  QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << Qt::endl;
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString home = Argument(args, QStringLiteral("--home"));
  const QString out = Argument(args, QStringLiteral("--out"));
  const QString from = Argument(args, QStringLiteral("--from"));
  const QString to = Argument(args, QStringLiteral("--to"));
  if (home.isEmpty() || out.isEmpty() || from.isEmpty() || to.isEmpty()) {
    std::fprintf(stderr, "usage: m30871_screenshots --home FOLDER --out FOLDER --from DATE --to DATE\n");
    return 2;
  }
  QDir().mkpath(out);

  ProgramOptions options;
  options.programFolder = home;
  ImporterProgram program(std::move(options));
  AnsweringPresenter presenter;
  program.core().setMessageBoxPresenter(&presenter);
  if (!program.Start(QStringLiteral("SCREENSHOTS"))) return 1;
  QorConfiguration& config = program.config();
  config.setItem(QString::fromLatin1(ImporterKeys::kHideUi), QStringLiteral("TRUE"));
  config.setItem(QString::fromLatin1(ImporterKeys::kFixStartDate), from);
  config.setItem(QString::fromLatin1(ImporterKeys::kFixEndDate), to);

  IconManager::InstallIconTheme();
  IconManager icons;
  CommonUIOptions windowOptions;
  windowOptions.geometryFile = QDir(out).filePath(QStringLiteral("geometry.ini"));
  QFile::remove(windowOptions.geometryFile);
  windowOptions.openUrl = [](const QUrl&) { return true; };
  std::unique_ptr<CommonUI> window = StartInteractive(program, icons, windowOptions);
  window->resize(1000, 640);
  bool ok = Save(*window, out, QStringLiteral("main_window_loaded"));

  // One picture in the middle of the import, with the progress strip and Cancel.
  bool grabbedImporting = false;
  QObject::connect(&window->imports(), &InteractiveImport::progressed, window.get(), [&](const ImportProgress& p) {
    if (grabbedImporting || p.variableIndex < 3 || p.slotCount < 4 || p.slotIndex < p.slotCount / 2) return;
    grabbedImporting = true;
    ok = Save(*window, out, QStringLiteral("main_window_importing")) && ok;
  });
  window->findChild<QAction*>(QStringLiteral("mnuImportAll"))->trigger();
  ActivityList* list = window->activityList();
  if (list->count() > 8) {
    // A line clicked: the status bar shows it.
    QListWidgetItem* line = list->item(list->count() - 8);
    list->scrollToItem(line);
    emit list->itemClicked(line);
  }
  list->scrollToBottom();
  ok = Save(*window, out, QStringLiteral("main_window_after_import")) && ok;

  for (QMenu* menu : window->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!menu->objectName().startsWith(QLatin1String("mnu"))) continue;
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    ok = Save(*menu, out, QStringLiteral("menu_") + menu->objectName().mid(3).toLower()) && ok;
    menu->hide();
  }
  QMenu* chapters = window->findChild<QMenu*>(QStringLiteral("mnuChapters"));
  chapters->popup(window->mapToGlobal(QPoint(0, 0)));
  ok = Save(*chapters, out, QStringLiteral("menu_help_chapters")) && ok;
  chapters->hide();

  // The import's own windows: the picker, then the UTC date range (cancelled: nothing imported).
  config.setItem(QString::fromLatin1(ImporterKeys::kHideUi), QStringLiteral("FALSE"));
  OnModalWindows({[&](QWidget* picker) {
                    picker->resize(980, 560);
                    if (auto* facility = picker->findChild<QComboBox*>(QStringLiteral("cboFacility"))) {
                      facility->setCurrentText(QStringLiteral("North Plant"));
                    }
                    Trigger(picker, "addall");
                    ok = Save(*picker, out, QStringLiteral("variable_picker")) && ok;
                    Trigger(picker, "wizard");
                  },
                  [&](QWidget* dates) {
                    ok = Save(*dates, out, QStringLiteral("date_range_utc")) && ok;
                    Trigger(dates, "cancel");
                  }});
  window->findChild<QAction*>(QStringLiteral("mnuImportSelected"))->trigger();
  OnModalWindows({[&](QWidget* viewer) {
    QCoreApplication::processEvents();
    ok = Save(*viewer, out, QStringLiteral("last_run_dates")) && ok;
    viewer->close();
  }});
  window->findChild<QAction*>(QStringLiteral("mnuLastRunDates"))->trigger();

  CommonHelpAbout about(icons, [](const QUrl&) { return true; }, window.get());
  about.show();
  ok = Save(about, out, QStringLiteral("about")) && ok;
  about.hide();

  window->close();
  program.log().closeLog();
  return ok ? 0 : 1;
}
