#pragma once
// InteractiveImport: runs the main window's imports ("Import All", "Import For Selected
// Variables" and their test modes) through the program's one import entry point, on the main
// thread, and keeps the window alive while it runs:
// - every variable and slot start is reported (progressed) and, at most every kPumpMilliseconds,
//   pending window events are let through, so the window repaints, the activity list scrolls and
//   the Cancel button can be pressed; the retry waits and throttle pauses let them through too;
// - Cancel (RequestCancel) stops the import at the next slot boundary; the values written so far
//   stay written and no last run date moves;
// - one import at a time: Run() refuses (returns NotRun at once) while one is running, and the
//   window disables the commands that would start one.
// The import runs on the main thread because it talks to the window throughout (activity lines,
// message boxes, the date-range and variable dialogs); a worker thread would have to marshal all
// of them back, and Qt widgets may only be touched from the main thread.
#include <QElapsedTimer>
#include <QObject>

#include "importer/core/driver/import_entry.h"

namespace qor {

class ImporterProgram;

class InteractiveImport : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPumpMilliseconds = 40;

  explicit InteractiveImport(ImporterProgram& program, QObject* parent = nullptr);

  bool running() const { return running_; }
  bool cancelRequested() const { return cancel_; }

  // Runs one import to its end; emits started, progressed (repeatedly) and finished.
  ImportRunResult Run(const ImportRequest& request);
  void RequestCancel();

 signals:
  void started(const ImportRequest& request);
  void progressed(const ImportProgress& progress);
  void cancelling();
  void finished(ImportOutcome outcome);

 private:
  // Lets pending window events through when the last time was long enough ago.
  void PumpEvents();

  ImporterProgram& program_;
  bool running_ = false;
  bool cancel_ = false;
  QElapsedTimer sincePump_;
};

}  // namespace qor
