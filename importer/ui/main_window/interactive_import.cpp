/*
 * Runs one import synchronously on the calling thread and keeps the event loop turning while it
 * runs. Run sets the running and cancel flags, emits started, and hands RunCompleteImport an
 * observer whose progress and cancel callbacks both call PumpEvents. RequestCancel only sets
 * cancel_, which the observer's cancelRequested callback returns to the import.
 */
#include "importer/ui/main_window/interactive_import.h"

#include <QCoreApplication>

#include "foundation/core/qor_error.h"
#include "importer/core/program/importer_program.h"

namespace qor {

InteractiveImport::InteractiveImport(ImporterProgram& program, QObject* parent) : QObject(parent), program_(program) {}

void InteractiveImport::PumpEvents() {
  // An invalid timer, as right after Run starts, pumps at once. After that, events are pumped at
  // most once per kPumpMilliseconds.
  if (sincePump_.isValid() && sincePump_.elapsed() < kPumpMilliseconds) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  sincePump_.start();
}

void InteractiveImport::RequestCancel() {
  // Only the first request during a run logs and emits cancelling; later ones and requests while
  // idle do nothing.
  if (!running_ || cancel_) return;
  cancel_ = true;
  program_.LogActivity(QStringLiteral("Cancel requested: the import stops at the next time slot."), 0);
  emit cancelling();
}

ImportRunResult InteractiveImport::Run(const ImportRequest& request) {
  // A nested call, for example from a click handled inside PumpEvents, returns a
  // default-constructed result at once.
  if (running_) return {};
  running_ = true;
  cancel_ = false;
  sincePump_.invalidate();
  // Done resets running_ on every exit, including an exception of a type not caught below.
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } done{running_};

  emit started(request);
  ImportObserver observer;
  observer.progress = [this](const ImportProgress& progress) {
    emit progressed(progress);
    PumpEvents();
  };
  observer.cancelRequested = [this] {
    PumpEvents();
    return cancel_;
  };
  ImportRunResult result;
  try {
    result = RunCompleteImport(program_, request, observer);
  } catch (const QorError& e) {
    // Every failure is meant to be reported inside the import; one that escapes must not take
    // the window down with it.
    program_.LogActivity(QStringLiteral("Generic Exception RunImport() : ") + e.text(), 0);
    result.outcome = ImportOutcome::TerminatedWithErrors;
  } catch (const std::exception& e) {
    program_.LogActivity(QStringLiteral("Generic Exception RunImport() : ") + QString::fromLocal8Bit(e.what()), 0);
    result.outcome = ImportOutcome::TerminatedWithErrors;
  }
  // Cleared before finished is emitted, so handlers of finished already see running() as false.
  running_ = false;
  emit finished(result.outcome);
  return result;
}

}  // namespace qor
