/*
 * Sets up the collector program for a windowed run, opens either the service view window or the
 * tray window, and runs the Qt event loop until that window emits programEnded.
 * RunWindowedCollector gives the program object its window-side hooks (event pump, help opener,
 * message box presenter, configuration password prompt) and starts it. It then gathers the
 * program, run source, service control and launcher into one CollectorWindowContext that either
 * window works through. StartTrayApplication keeps the single-instance lock in the returned
 * TrayApplication beside the window, so the lock is held for as long as the window lives. A
 * QorError thrown while a window runs is logged and turns the exit code to 1.
 */
#include "collector/ui/windowed_collector.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QEventLoop>
#include <QSystemTrayIcon>
#include <QThread>
#include <QUrl>

#include "collector/program/collector_program.h"
#include "collector/service/collector_run_source.h"
#include "collector/ui/parts/collector_window_context.h"
#include "collector/ui/tray/common_collector_ui.h"
#include "collector/ui/view/common_collector_nt_view_mode.h"
#include "collector/windows/collector_window_texts.h"
#include "collector/windows/single_instance_lock.h"
#include "common/collector_config_keys.h"
#include "common/program_identity.h"
#include "common/ui/config_password_dialogs.h"
#include "common/ui/icon_manager.h"
#include "common/ui/qt_message_box_presenter.h"
#include "common/ui/responsive_service_control.h"
#include "foundation/core/event_pump.h"
#include "foundation/core/program_folder.h"
#include "foundation/core/qor_error.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {

// Defaulted here rather than in the header, where SingleInstanceLock and CommonCollectorUI are
// only declared, because the unique_ptr members need the complete types to destroy them.
TrayApplication::TrayApplication() = default;
TrayApplication::TrayApplication(TrayApplication&&) noexcept = default;
TrayApplication& TrayApplication::operator=(TrayApplication&&) noexcept = default;
TrayApplication::~TrayApplication() = default;

TrayApplication StartTrayApplication(CollectorWindowContext& context, const QString& runtimeFolder) {
  CollectorProgram& program = context.program;
  TrayApplication tray;
  // The lock file name is derived from this caption, so two instances with the same tray name
  // share one lock, while differently named instances do not block each other.
  const QString caption = CollectorWindowTexts::TrayCaption(
      program.proxy().item(QLatin1String(CollectorKeys::kProxyInstanceTrayAppName)));
  tray.lock = std::make_unique<SingleInstanceLock>(caption, runtimeFolder);
  // Only HeldByAnother stops the start-up; Unavailable, for example a lock file that cannot be
  // created, is logged, and the window still opens.
  switch (tray.lock->tryLock()) {
    case SingleInstanceLock::Outcome::Acquired: break;
    case SingleInstanceLock::Outcome::HeldByAnother:
      program.core().msgBox().QorMsgBox(QStringLiteral("The Collector is already running."), MsgBox::kExclamation);
      // The returned TrayApplication has a null window, so the caller skips the event loop and the
      // program ends with 0.
      tray.lock.reset();
      return tray;
    case SingleInstanceLock::Outcome::Unavailable:
      program.log().WriteLog(QStringLiteral("WARNING: the single-instance lock could not be taken (") +
                                 tray.lock->errorText() + QStringLiteral("); the tray application starts anyway."),
                             0);
      break;
  }
  // The window is created only after the lock is settled, so a second instance never builds its
  // window.
  tray.window = std::make_unique<CommonCollectorUI>(context);
  tray.window->ShowAfterLoad();
  return tray;
}

std::unique_ptr<CommonCollectorNTViewMode> StartNTViewMode(CollectorWindowContext& context) {
  auto window = std::make_unique<CommonCollectorNTViewMode>(context);
  window->show();
  return window;
}

bool CollectorDisplayAvailable() {
  // Any one of the three variables being non-empty counts; only the environment is read, so this
  // works before a QApplication exists.
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int RunWindowedCollector(const QString& commandLine) {
  IconManager::InstallIconTheme();
  ProgramOptions options;
  options.programFolder = programFolder("M52904_HOME");
  options.programName = QString::fromLatin1(CollectorIdentity::kProgramName);
  options.activityList = {10000, ActivityListLimits::kNever};
  // Declared before program, so it is destroyed after it; program and context hold only the raw
  // pointer or reference.
  std::unique_ptr<ServiceControl> services = ResponsiveServiceControl::ForWindows();
  CollectorProgram program(std::move(options), services.get());

  EventPump events;
  // Each pump call hands pending Qt events to the application, so windows keep repainting during
  // long program work that calls the pump.
  events.setHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
  program.setEventPump(&events);
  program.setHelpOpener([](const QString& page) { QDesktopServices::openUrl(QUrl::fromLocalFile(page)); });
  // The lambdas capture program and help by reference; both are locals of this function, and the
  // windows run entirely inside it.
  const HelpOpener help = [&program](const QString& topic) { program.ShowHelpTopic(topic); };
  QtMessageBoxPresenter presenter(QString::fromLatin1(CollectorIdentity::kApplicationTitle), help);
  program.core().setMessageBoxPresenter(&presenter);
  program.setConfigPasswordPrompt([&program, &help](const QString& expected) {
    // The active modal widget becomes the parent, so the password window stacks over a dialog
    // already open; the prompt answers true unless Cancel was pressed.
    CommonAskForConfigPassword window(expected, program.core().msgBox(), help, QApplication::activeModalWidget());
    window.exec();
    return !window.CancelPressed();
  });
  // A failed start returns before any window exists and without the "Collector ended." log line
  // below.
  if (!program.Start(commandLine)) return 1;

  SourceReaderRunSource source(*program.reader());
  CollectorWindowContext context{program, source, *services, commandLine, QCoreApplication::applicationFilePath(),
                                 DetachedProgramLauncher(), {}, QSystemTrayIcon::isSystemTrayAvailable(), {}};
  // openUrl and wait are filled in after the context is built.
  context.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // Sleeps in 10 ms steps and handles up to 20 ms of events per step, so the windows stay live;
  // the deadline is checked only between steps, so a wait can run one step past it.
  context.wait = [](int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(10);
    }
  };
  // The tray window may be hidden with only its icon left: the program ends on Exit, not when
  // the last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  // Stays 0 when no window opened, for example when another tray instance holds the lock.
  int result = 0;
  try {
    if (program.mode() == CollectorRunMode::View) {
      std::unique_ptr<CommonCollectorNTViewMode> window = StartNTViewMode(context);
      // The queued connection makes quit run from the event loop after the signal's emitter has
      // returned.
      QObject::connect(window.get(), &CommonCollectorNTViewMode::programEnded, qApp, &QCoreApplication::quit,
                       Qt::QueuedConnection);
      // exec is skipped when the window already ended during its start-up.
      if (!window->ended()) result = QApplication::exec();
    } else {
      TrayApplication tray = StartTrayApplication(context);
      if (tray.window) {
        QObject::connect(tray.window.get(), &CommonCollectorUI::programEnded, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        if (!tray.window->unloaded()) result = QApplication::exec();
      }
    }
  } catch (const QorError& e) {
    // The error goes to the activity log; the code below still closes the log.
    program.LogActivity(QStringLiteral("ERROR: Main(): ") + e.text(), 0);
    result = 1;
  }
  // Reached after a normal end and after a caught error alike.
  program.log().WriteLog(QStringLiteral("Collector ended."), 0);
  program.log().closeLog();
  return result;
}

}  // namespace qor
