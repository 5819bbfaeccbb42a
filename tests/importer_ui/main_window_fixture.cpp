/*
 * Builds and tears down the shared main-window fixture. The constructor pins TZ to UTC, copies the
 * shipped help pages into a temporary program folder and starts an ImporterProgram on a manual
 * clock, with the recording presenter and a help opener that only records page paths. A test may
 * then build the demo plant and fix the import dates before OpenWindow starts the window the way
 * the program does. The other helpers read back what the window and program produced: activity
 * list lines, log lines without their time prefix, and row counts or full snapshots of the
 * embedded SQLite host.
 */
#include "tests/importer_ui/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <ctime>

#include "common/importer_config_keys.h"
#include "foundation/db/connection.h"
#include "foundation/db/host_provisioner.h"
#include "foundation/db/query.h"
#include "importer/ui/main_window/activity_list.h"
#include "importer/ui/main_window/start_interactive.h"
#include "tools/demo_data/demo_data_files.h"
#include "tools/demo_data/demo_plant.h"

namespace qor::ui::test {

// Each box is stored with its title, or an empty title when none is given, and takes the next
// queued answer. A test can therefore script a run of answers, and once the queue is empty every
// further box is answered OK.
int RecordingPresenter::show(const QString& prompt, int buttons, const std::optional<QString>& title,
                             const std::optional<QString>&, const std::optional<int>&) {
  boxes.push_back({prompt, buttons, title.value_or(QString())});
  return answers.isEmpty() ? MsgBox::kOk : answers.takeFirst();
}

// The clock starts 30 minutes after the end of the demo day (the day after it, plus 30 minutes),
// so the whole day of data files lies in the past.
MainWindowTest::MainWindowTest() : clock_(DemoDay().addDays(1).addMinutes(30)) {
  // Keeps whether TZ was set at all as well as its value, so the destructor can either restore it
  // or unset it. tzset makes the C library use UTC from here on.
  hadTz_ = qEnvironmentVariableIsSet("TZ");
  savedTz_ = qgetenv("TZ");
  qputenv("TZ", "UTC");
  tzset();

  // The help pages the program ships, beside the program.
  const QDir shipped(QStringLiteral(QOR_SOURCE_DIR "/help"));
  QDir().mkpath(home_.filePath(QStringLiteral("help")));
  for (const QString& name : shipped.entryList(QDir::Files)) {
    QFile::copy(shipped.filePath(name), home_.filePath(QStringLiteral("help/") + name));
  }

  ProgramOptions options;
  options.programFolder = home_.path();
  options.clock = &clock_;
  program_ = std::make_unique<ImporterProgram>(std::move(options));
  program_->core().setMessageBoxPresenter(&presenter_);
  program_->setHelpOpener([this](const QString& page) { helpPages_ << page; });
  EXPECT_TRUE(program_->Start(QString()));
}

MainWindowTest::~MainWindowTest() {
  // The window is released before the program it was started from, and the log is closed before
  // the program is destroyed, so no activity line is sent to a window or log that is already gone.
  window_.reset();
  program_->log().closeLog();
  program_.reset();
  if (hadTz_) {
    qputenv("TZ", savedTz_);
  } else {
    qunsetenv("TZ");
  }
  tzset();
}

void MainWindowTest::Set(const char* key, const QString& value) {
  program_->config().setItem(QString::fromLatin1(key), value);
}

void MainWindowTest::MakeDemoPlant() {
  demo::DemoFiles files;
  files.folder = dataFolder();
  files.firstHourUtc = DemoDay();
  files.hours = 24;
  files.series = demo::DemoSignals();
  QString error;
  // One file per hour is expected, so anything other than 24 files written fails the set-up.
  ASSERT_EQ(demo::WriteDemoFiles(files, clock_, &error), 24) << error.toStdString();

  db::HostProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
  ASSERT_TRUE(provisioner.createSqliteHost(hostFolder(), {QStringLiteral("PLANT1"), QStringLiteral("PLANT2")}))
      << provisioner.lastError().text().toStdString();
  ASSERT_TRUE(demo::SeedDemoHost(hostFolder(), &error)) << error.toStdString();

  // These settings change only the in-memory configuration. They point the connection at the
  // embedded host folder, the collector at the demo collector and the data path at the demo files.
  Set(ImporterKeys::kConnectionDbType, QStringLiteral("2"));
  Set(ImporterKeys::kConnectionProvider, QStringLiteral("SQLite"));
  Set(ImporterKeys::kConnectionDataSource, hostFolder());
  Set(ImporterKeys::kConnectionCustomizations, QString());
  Set(ImporterKeys::kG2ServerInterfaceId, QString::number(demo::kDemoCollectorId));
  Set(ImporterKeys::kM30871Path, dataFolder());
  // Retries would wait 10 s each: a failure is wanted at once.
  Set(ImporterKeys::kSourceRecoverySeconds, QStringLiteral("0"));
  Set(ImporterKeys::kTargetRecoverySeconds, QStringLiteral("0"));
}

void MainWindowTest::ImportTheDemoDay() {
  Set(ImporterKeys::kHideUi, QStringLiteral("TRUE"));
  // The start and end dates span exactly the demo day, from its midnight to the next one.
  Set(ImporterKeys::kFixStartDate, DemoDay().toText(DateFormat::Config));
  Set(ImporterKeys::kFixEndDate, DemoDay().addDays(1).toText(DateFormat::Config));
}

CommonUI& MainWindowTest::OpenWindow() {
  CommonUIOptions options;
  options.geometryFile = geometryFile();
  options.openUrl = [this](const QUrl& url) {
    openedUrls_ << url;
    return true;
  };
  options.serviceControl = &services_;
  window_ = StartInteractive(*program_, icons_, options);
  // Every programEnded signal of the window is counted, so tests can check that closing or exiting
  // ends the program exactly once.
  QObject::connect(window_.get(), &CommonUI::programEnded, [this] { ++programEnded_; });
  return *window_;
}

QAction* MainWindowTest::Action(const QString& objectName) const {
  QAction* action = window_->findChild<QAction*>(objectName);
  EXPECT_NE(action, nullptr) << objectName.toStdString();
  return action;
}

QStringList MainWindowTest::ListLines() const { return window_->activityList()->lines(); }

QStringList MainWindowTest::LogLines() const {
  QStringList lines;
  QFile file(program_->log().currentFilePath());
  if (!file.open(QIODevice::ReadOnly)) return lines;
  // Carriage returns are removed first, so a file with CRLF line ends splits into clean lines.
  QStringList raw = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  for (const QString& line : raw) {
    // "hh:mm:ss : message"; a message may go on over further lines.
    if (line.size() >= 11 && line.at(2) == QLatin1Char(':') && line.mid(8, 3) == QStringLiteral(" : ")) {
      lines << line.mid(11);
    } else if (!lines.isEmpty() && !line.isEmpty()) {
      lines.last() += QLatin1Char('\n') + line;
    }
  }
  return lines;
}

QStringList MainWindowTest::HostSnapshot() const {
  QStringList rows;
  // Tables are listed in name order, so two snapshots of the same data compare line by line; rows
  // inside a table come in whatever order the query returns.
  for (const QString& schema : {QStringLiteral("QORROOT"), QStringLiteral("PLANT1"), QStringLiteral("PLANT2")}) {
    db::Connection c(demo::EmbeddedConnectionString(hostFolder(), schema));
    if (!c.open()) {
      ADD_FAILURE() << "cannot open " << schema.toStdString();
      continue;
    }
    db::Query tables(c);
    EXPECT_TRUE(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")));
    QStringList names;
    while (tables.next()) names << tables.value(0).toString();
    for (const QString& table : names) {
      db::Query q(c);
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) << table.toStdString();
      while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i) cells << q.value(i).toString();
        rows << schema + QLatin1Char('.') + table + QLatin1Char('|') + cells.join(QLatin1Char('|'));
      }
    }
  }
  return rows;
}

int MainWindowTest::ValueRows(const QString& facility, const QString& table, int varid) const {
  db::Connection c(demo::EmbeddedConnectionString(hostFolder(), facility));
  db::Query q(c);
  // The table name is pasted into the SQL while varid is bound as a parameter. A failure to open,
  // execute or read the first row records a test failure and returns -1.
  if (!c.open() || !q.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE varid = ?").arg(table), {varid}) ||
      !q.next()) {
    ADD_FAILURE() << "cannot count " << table.toStdString() << " of " << facility.toStdString();
    return -1;
  }
  return q.value(0).toInt();
}

int MainWindowTest::AllValueRows(const QString& facility) const {
  db::Connection c(demo::EmbeddedConnectionString(hostFolder(), facility));
  // Adds up the counts of the eight value tables. Unlike ValueRows, any failure returns -1 without
  // recording a test failure.
  if (!c.open()) return -1;
  int total = 0;
  for (const char* table : {"DATATBL", "DATADD4", "DATADDH", "DATADD3", "DATADDF", "DATADD5", "DATADD1", "DATADDX"}) {
    db::Query q(c);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)) || !q.next()) return -1;
    total += q.value(0).toInt();
  }
  return total;
}

void MainWindowTest::WhenModal(std::function<void(QWidget*)> act) {
  // The timer and the poll function are shared so they outlive this call. The lambda holds a
  // shared pointer to itself, and clearing *poll once it is done frees that self-reference.
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, timer, poll] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      act(modal);
      *poll = nullptr;  // breaks the cycle
      return;
    }
    if (timer->elapsed() > 5000) {
      ADD_FAILURE() << "no modal window was shown";
      *poll = nullptr;
      return;
    }
    // Re-arms every 10 ms until a modal widget appears or 5 s have passed.
    QTimer::singleShot(10, *poll);
  };
  // The first poll is queued with no delay, so it runs only once an event loop turns, usually the
  // loop of the modal window the caller opens next.
  QTimer::singleShot(0, *poll);
}

}  // namespace qor::ui::test
