#pragma once
// Shared set-up of the main window tests: an importer program folder (with the shipped help
// pages), the importer's program object started in interactive mode with a recording message box
// presenter, help opener and web page opener, and, on request, the demo plant: a day of data
// files and an embedded host (PLANT1, PLANT2) seeded with the demo collector and its variables.
// The window is opened the way the program opens it (StartInteractive). The tests run in UTC,
// the time base of the demo's data files and collector.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/service/fake_service_control.h"
#include "importer/core/program/importer_program.h"
#include "common/ui/icon_manager.h"
#include "importer/ui/main_window/common_ui.h"

class QAction;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qor::ui::test {

struct ShownBox {
  QString prompt;
  int buttons = 0;
  QString title;
};

// Records every box and answers with the next queued answer (OK when none is queued).
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override;
  std::vector<ShownBox> boxes;
  QList<int> answers;
};

// The demo day the data files cover (UTC).
inline DateTime DemoDay() { return DateTime::of(2026, 3, 4); }

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;

  // The demo plant's host and data files, and the configuration (in memory) pointing at them.
  void MakeDemoPlant();
  // Imports ask no dates: the demo day, as OPTIONS\NOIU\ASKFORDATES\HIDE_UI "TRUE" with it.
  void ImportTheDemoDay();
  void Set(const char* key, const QString& value);

  CommonUI& OpenWindow();
  CommonUI& window() { return *window_; }
  QAction* Action(const QString& objectName) const;
  QStringList ListLines() const;
  // The lines of the program's log file, without their time prefix.
  QStringList LogLines() const;

  // Every row of every table of the embedded host, one text per row: a picture of the host to
  // compare before and after.
  QStringList HostSnapshot() const;
  // The rows the host holds for one variable in one value table.
  int ValueRows(const QString& facility, const QString& table, int varid) const;
  // Every value row of a facility (all value tables).
  int AllValueRows(const QString& facility) const;

  // Runs act on the next modal window as soon as it is shown (the caller then opens it).
  static void WhenModal(std::function<void(QWidget*)> act);

  QString home() const { return home_.path(); }
  QString hostFolder() const { return home_.filePath(QStringLiteral("host")); }
  QString dataFolder() const { return home_.filePath(QStringLiteral("data")); }
  QString geometryFile() const { return home_.filePath(QStringLiteral("geometry.ini")); }

  QTemporaryDir home_;
  ManualClock clock_;
  std::unique_ptr<ImporterProgram> program_;
  RecordingPresenter presenter_;
  QStringList helpPages_;
  QList<QUrl> openedUrls_;
  IconManager icons_;
  FakeServiceControl services_;  // what the service windows watch
  // The answers of the definition file chooser, in turn (empty: none chosen); the start folders asked.
  QStringList definitionFiles_;
  QStringList definitionStartFolders_;
  std::unique_ptr<CommonUI> window_;
  int programEnded_ = 0;
  QByteArray savedTz_;
  bool hadTz_ = false;
};

}  // namespace qor::ui::test
