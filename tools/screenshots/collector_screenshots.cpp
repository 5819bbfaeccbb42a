// qor_collector_screenshots <output folder> [deploy folder]
// Opens the collector's windows offscreen with sample data - a throw-away program folder, an
// embedded datalog with a dozen tags logged every minute over the last hours, a service that is
// running and its log - and saves what each window shows as <output folder>/<window>.png: the tray
// window with its live data viewer filled by a scheduled run (also while a run is in progress and
// on a desktop without a notification area), the service view window, the historical import
// dialog, the proxy settings dialog, the source tag list dialog, the about box and the two service
// windows. Message boxes are not shown; they are listed on standard output. The deploy folder
// (datalog scripts) is the one given, else QOR_DEPLOY_DIR, else a "deploy" folder beside the
// program or in one of its parent folders.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "collector/program/collector_program.h"
#include "collector/service/collector_run_source.h"
#include "collector/service/historical_import.h"
#include "collector/source/last_run_date_text.h"
#include "collector/ui/dialogs/common_collector_frm_manual.h"
#include "collector/ui/dialogs/common_collector_help_about.h"
#include "collector/ui/dialogs/common_collector_save_source_tags.h"
#include "collector/ui/dialogs/common_collector_settings_proxy.h"
#include "collector/ui/parts/collector_window_context.h"
#include "collector/ui/parts/run_progress_panel.h"
#include "collector/ui/tray/common_collector_sys_tray.h"
#include "collector/ui/tray/common_collector_ui.h"
#include "collector/ui/view/common_collector_nt_service_windows.h"
#include "collector/ui/view/common_collector_nt_view_mode.h"
#include "common/collector_config_keys.h"
#include "common/program_identity.h"
#include "common/ui/icon_manager.h"
#include "foundation/core/clock.h"
#include "foundation/core/event_pump.h"
#include "foundation/core/ini_profile.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "tools/screenshots/screenshot_kit.h"
#include "foundation/service/fake_service_control.h"
#include "foundation/service/qor_timer.h"

namespace {

using namespace qor;

using shots::FindDeploy;
using shots::ListingPresenter;
using shots::Out;
using shots::Shooter;

// A sample tag's value table and name. Its position in SampleTags, plus one, is its TagIndex and
// the n of its TAGn configuration key.
struct SampleTag {
  QString table;
  QString name;
};

// Built once on first use: ten FloatTable tags, then the two StringTable ones at positions 10 and
// 11, which FillDatalog's value choice relies on.
const QList<SampleTag>& SampleTags() {
  static const QList<SampleTag> tags = {
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Boiler\\Steam_Flow")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Boiler\\Drum_Pressure")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Boiler\\Feedwater_Temp")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Clarifier\\Turbidity")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Clarifier\\Sludge_Level")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Filter3\\Head_Loss")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Influent\\Flow_MGD")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Influent\\pH")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Effluent\\Chlorine_Residual")},
      {QStringLiteral("FloatTable"), QStringLiteral("Plant1\\Pump4\\Run_Hours")},
      {QStringLiteral("StringTable"), QStringLiteral("Plant1\\Pump4\\Mode")},
      {QStringLiteral("StringTable"), QStringLiteral("Plant1\\Operator\\Shift")},
  };
  return tags;
}

// The collector's tag key, the table in brackets, a dot, then the name:
// [FloatTable].Plant1\Influent\pH.
QString TagKey(const SampleTag& tag) { return u'[' + tag.table + QStringLiteral("].") + tag.name; }

// The datalog with the sample tags logged every minute over the last hours (local time).
bool FillDatalog(const QString& folder, const DateTime& now, int hours) {
  // Opens the embedded datalog that the provisioner made in `folder`, under the catalog RSLinx.
  // All inserts share one transaction, committed at the end.
  db::Connection c(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx;").arg(folder));
  if (!c.open() || !c.beginTransaction()) return false;
  for (int i = 0; i < SampleTags().size(); ++i) {
    if (!c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"),
                   {i + 1, SampleTags()[i].name}))
      return false;
  }
  const DateTime first = now.addHours(-hours);
  // hours * 60 + 1 times, both ends included: 3 hours give 181 minutes from now minus 3 h up to
  // now, each with 12 rows.
  for (int minute = 0; minute <= hours * 60; ++minute) {
    const DateTime at = first.addMinutes(minute);
    for (int i = 0; i < SampleTags().size(); ++i) {
      const SampleTag& tag = SampleTags()[i];
      QVariant value;
      if (tag.table == QLatin1String("StringTable")) {
        // Index 10 follows the minute: the first text for 60 minutes of every 90, then the second
        // for 30. Index 11 switches on the hour of day, before 14:00 or from it on.
        value = i == 10 ? (minute % 90 < 60 ? QStringLiteral("AUTO") : QStringLiteral("HAND"))
                        : (at.hour() < 14 ? QStringLiteral("DAY SHIFT - B. Novak") : QStringLiteral("SWING - R. Ortiz"));
      } else {
        // A sine wave of amplitude 5 around 40 × (i + 1), rounded to three decimals: tag 0 at
        // minute 0 gives 40 + 5 × sin 0 = 40.
        value = std::round((40.0 * (i + 1) + 5.0 * std::sin(minute / 9.0 + i)) * 1000.0) / 1000.0;
      }
      // Status and Marker each get a single space.
      const QString sql = QStringLiteral("INSERT INTO %1 (DateAndTime, Millitm, TagIndex, Val, Status, Marker) "
                                         "VALUES (?, 0, ?, ?, ' ', ' ')")
                              .arg(tag.table);
      if (!c.execute(sql, {at.toText(DateFormat::Sql), i + 1, value})) return false;
    }
  }
  return c.commit();
}

// Writes a six-line service log with CRLF line ends into the log folder, then a handle file
// holding that log's path. A file that cannot be opened is skipped without error.
void WriteServiceLog(const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("/log"));
  const QString path = folder + QStringLiteral("/log/12_13_2026__06_00_00_Zintra_M52904_Collector_ntservice.txt");
  QFile log(path);
  if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    const QStringList lines = {
        QStringLiteral("06:00:00 : Zintra Collector Utility to Rockwell Factory Talk SE"),
        QStringLiteral("06:00:00 : Service scheduler '52904' started."),
        QStringLiteral("06:00:01 : Tag Count = 12"),
        QStringLiteral("06:00:01 : Last Run Date = 12/13/2026 05:00:00"),
        QStringLiteral("06:00:03 : Going to Sleep mode. Will next wake up at : 12/13/2026 07:01:00"),
        QStringLiteral("07:01:00 : Going to Sleep mode. Will next wake up at : 12/13/2026 08:01:00"),
    };
    log.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  }
  QFile handle(folder + QStringLiteral("/m52904.log_handle"));
  if (handle.open(QIODevice::WriteOnly | QIODevice::Truncate)) handle.write(path.toUtf8() + "\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless the caller has set a platform, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  IconManager::InstallIconTheme();
  const QStringList args = QCoreApplication::arguments();
  // Usage goes to standard error with exit code 2; an output folder that cannot be made, or no
  // deploy folder, gives 1.
  if (args.size() < 2 || args[1] == QLatin1String("--help")) {
    std::fprintf(stderr, "usage: qor_collector_screenshots <output folder> [deploy folder]\n");
    return 2;
  }
  const QString output = QDir(args[1]).absolutePath();
  if (!QDir().mkpath(output)) {
    std::fprintf(stderr, "qor_collector_screenshots: cannot create %s\n", qPrintable(output));
    return 1;
  }
  // An empty result means no candidate folder held datalog/sqlite.sql.
  const QString deploy = FindDeploy(args.size() > 2 ? args[2] : QString(), QStringLiteral("datalog/sqlite.sql"));
  if (deploy.isEmpty()) {
    std::fprintf(stderr, "qor_collector_screenshots: no deploy folder with datalog/sqlite.sql found\n");
    return 1;
  }
  // The temporary folder and everything made in it are removed when `root` goes out of scope at
  // the end of main.
  QTemporaryDir root;
  const QString folder = root.filePath(QStringLiteral("collector"));
  QDir().mkpath(folder + QStringLiteral("/live"));
  QDir().mkpath(folder + QStringLiteral("/historical"));
  // Runtime and configuration folders point into the temporary root, so the run does not write
  // into the user's own.
  qputenv("XDG_RUNTIME_DIR", root.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());

  // One `now` for the whole run: the datalog, the last run date and the import progress below are
  // all derived from it.
  const DateTime now = SystemClock().now();
  db::DatalogProvisioner provisioner(deploy);
  // Creates the datalog file first, then fills it with three hours of minutes.
  if (!provisioner.createSqliteDatalog(folder + QStringLiteral("/RSLinx.sqlite")) || !FillDatalog(folder, now, 3)) {
    std::fprintf(stderr, "qor_collector_screenshots: the sample datalog could not be made\n");
    return 1;
  }
  {
    // The proxy and main configurations are written to the program folder before the program
    // object is made from that folder; these objects are dropped once saved.
    QorConfiguration proxy;
    proxy.setPath(folder + QStringLiteral("/m52904.proxy.xml"));
    DefineCollectorProxyKeys(proxy);
    proxy.ReadConfig();
    proxy.setItem(QLatin1String(CollectorKeys::kProxyUseInterfaceConfig), QStringLiteral("NO"));
    proxy.SaveConfig();
    QorConfiguration config;
    config.setPath(folder + QStringLiteral("/m52904.xml"));
    DefineCommonCollectorSettings(config, folder);
    DefineCustomCollectorSettings(config);
    config.ReadConfig();
    // Points the source at the embedded datalog in `folder` under the catalog RSLinx, the same as
    // FillDatalog's connection string.
    config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_PROVIDER"), QStringLiteral("SQLite"));
    config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_DATASOURCE"), folder);
    config.setItem(QStringLiteral("M52904\\CSR_CONNECTION_CATALOG"), QStringLiteral("RSLinx"));
    // TAGCOUNT, then TAG1..TAG12 in SampleTags order, each given as its TagKey.
    config.setItem(QStringLiteral("M52904\\TAGCOUNT"), QString::number(SampleTags().size()));
    for (int i = 0; i < SampleTags().size(); ++i)
      config.setItem(QStringLiteral("M52904\\TAG%1").arg(i + 1), TagKey(SampleTags()[i]));
    config.setItem(QLatin1String(CollectorKeys::kXmlLiveFilePath), folder + QStringLiteral("/live"));
    config.setItem(QLatin1String(CollectorKeys::kXmlHistoricalFilePath), folder + QStringLiteral("/historical"));
    config.setItem(QLatin1String(CollectorKeys::kShowDataViewer), QStringLiteral("YES"));
    config.SaveConfig();
  }
  // The last run is set two hours back, inside the three hours the datalog holds.
  IniProfile(folder + QStringLiteral("/m52904.ini"))
      .writeString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE"), lastRunDateText(now.addHours(-2)));
  WriteServiceLog(folder);

  FakeServiceControl services;
  // The fake service control reports the collector's service as running, for every window below
  // that asks.
  services.setService(QLatin1String(CollectorIdentity::kApplicationTitle), ServiceState::kRunning);
  ProgramOptions options;
  options.programFolder = folder;
  options.activityList = {10000, ActivityListLimits::kNever};
  CollectorProgram program(std::move(options), &services);
  ListingPresenter presenter;
  // Message boxes go to the listing presenter instead of opening.
  program.core().setMessageBoxPresenter(&presenter);
  EventPump events;
  std::function<void()> duringRun;
  // Each turn of the event pump processes Qt events and then calls duringRun if set, which is how
  // a picture is taken in the middle of a run.
  events.setHook([&duringRun] {
    QCoreApplication::processEvents();
    if (duringRun) duringRun();
  });
  program.setEventPump(&events);
  if (!program.Start(QStringLiteral("TRAYAPP"))) {
    std::fprintf(stderr, "qor_collector_screenshots: the collector did not start\n");
    return 1;
  }
  SourceReaderRunSource source(*program.reader());
  // The lambdas answer true to every request, and the int callback does nothing.
  CollectorWindowContext context{program, source, services, QStringLiteral("TRAYAPP"), QStringLiteral("/opt/zintra/collector/m52904"),
                                 [](const QString&, const QStringList&, QString*) { return true; },
                                 [](const QUrl&) { return true; }, true, [](int) {}};
  Shooter shooter(output);
  {
    CommonCollectorUI tray(context);
    tray.resize(860, 640);
    tray.ShowAfterLoad();
    // A scheduled run: the viewer follows the values; one picture while it is under way.
    int tags = 0;
    bool shotDuringRun = false;
    // Counts duringRun calls; on the 15th the tray is shot once while the run is still going, and
    // shotDuringRun keeps it to one shot.
    duringRun = [&] {
      if (++tags == 15 && !shotDuringRun) {
        shotDuringRun = true;
        shooter.shoot(&tray, QStringLiteral("CommonCollectorUI_Running"));
      }
    };
    // Drives one scheduled minute tick to its end; duringRun is cleared afterwards so later pump
    // turns take no pictures.
    tray.scheduler().MyMinuteTimer_Timer();
    duringRun = nullptr;
    tray.scheduler().timer().RaiseTimer();  // the window's own end-of-tick step
    shooter.shoot(&tray, QStringLiteral("CommonCollectorUI"));
    // The menu is rebuilt and sized so its shot shows the current entries at full size.
    tray.trayIcon().UpdateMenu();
    QMenu* menu = tray.trayIcon().menu();
    menu->adjustSize();
    shooter.shoot(menu, QStringLiteral("CommonCollectorSysTray_Menu"));
    menu->hide();
    // Clicking the run button changes the run state before the shot named Paused.
    tray.runState().RunButton_Click();
    shooter.shoot(&tray, QStringLiteral("CommonCollectorUI_Paused"));
    // Each window is exited at the end of its own scope, before the next one is made.
    tray.ExitProgram();
  }
  {
    // A copy of the context without a tray, with the data viewer switched off in the live
    // configuration, for the no-tray shot.
    CollectorWindowContext noTray = context;
    noTray.trayAvailable = false;
    program.config().setItem(QLatin1String(CollectorKeys::kShowDataViewer), QStringLiteral("NO"));
    CommonCollectorUI tray(noTray);
    tray.resize(760, 480);
    tray.ShowAfterLoad();
    shooter.shoot(&tray, QStringLiteral("CommonCollectorUI_NoTray"));
    tray.ExitProgram();
  }
  {
    CommonCollectorNTViewMode view(context);
    view.resize(820, 560);
    shooter.shoot(&view, QStringLiteral("CommonCollectorNTViewMode"));
    // The progress panel is started, shown with one step of a made-up import, shot, then finished.
    view.progress().Start(QStringLiteral("Historical import"), true);
    CollectorRunProgress progress;
    progress.hourIndex = 7;
    progress.hourCount = 24;
    // The hour shown: now converted to UTC, 17 hours back, cut to its date, then the current local
    // hour added. With UTC equal to local and now at 15:00, that gives 15:00 on the day before.
    progress.hourUtc = now.localToUtc().addHours(-17).date().addHours(now.hour());
    // Tag 5 of 12 is SampleTags()[4], so the index and the key shown agree.
    progress.tagIndex = 5;
    progress.tagCount = 12;
    progress.tagKey = TagKey(SampleTags()[4]);
    view.progress().Show(progress);
    shooter.shoot(&view, QStringLiteral("CommonCollectorNTViewMode_Import"));
    view.progress().Finish();
  }
  {
    CommonCollectorFrmManualModel model(program.clock(), program.core().activity().line());
    CommonCollectorFrmManual dialog(model, QStringLiteral("Zintra_M52904_Collector - Historical Import"));
    shooter.shoot(&dialog, QStringLiteral("CommonCollectorFrmManual"));
  }
  {
    // Both callbacks answer true.
    CommonCollectorSettingsProxyModel model(program.proxy(), program.core().msgBox(), [] { return true; },
                                            [] { return true; });
    CommonCollectorSettingsProxy dialog(model, QStringLiteral("Zintra_M52904_Collector - Proxy Settings"), {}, {});
    shooter.shoot(&dialog, QStringLiteral("CommonCollectorSettingsProxy"));
  }
  {
    // Uses the program folder and a callback that accepts any pair of strings.
    CommonCollectorSaveSourceTagsModel model(program.core().msgBox(), folder,
                                             [](const QString&, const QString&) { return true; });
    CommonCollectorSaveSourceTags dialog(model, program.core().msgBox());
    shooter.shoot(&dialog, QStringLiteral("CommonCollectorSaveSourceTags"));
  }
  {
    CommonCollectorHelpAbout about({});
    shooter.shoot(&about, QStringLiteral("CommonCollectorHelpAbout"));
  }
  {
    // Both service windows use the same program and fake services, which report the service as
    // running.
    CommonCollectorNTControl control(program, services);
    shooter.shoot(&control, QStringLiteral("CommonCollectorNTControl"));
    CommonCollectorNTActivity activity(program, services);
    activity.resize(760, 420);
    shooter.shoot(&activity, QStringLiteral("CommonCollectorNTActivity"));
  }
  // 0 only when every shot was saved; any failure makes the exit code 1.
  return shooter.failures() == 0 ? 0 : 1;
}
