#pragma once
// ServiceStopSignal: turns SIGTERM and SIGINT (how systemd and a terminal stop the service) into
// a stop request on the program's thread. The signal handler only does async-signal-safe work: it
// sets a flag and writes one byte into a pipe. The flag is what a running import polls between
// slots (stopRequested()); the pipe wakes the event loop through a QSocketNotifier, which then
// calls the onStop callback once (typically: log it and quit the loop). The previous handlers are
// restored when the object goes away. One instance per process.
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace qor {

class ServiceStopSignal {
 public:
  explicit ServiceStopSignal(std::function<void(int signalNumber)> onStop);
  ~ServiceStopSignal();
  ServiceStopSignal(const ServiceStopSignal&) = delete;
  ServiceStopSignal& operator=(const ServiceStopSignal&) = delete;

  // False when the pipe or the handlers could not be installed (the reason is in errorText()).
  bool installed() const { return installed_; }
  const QString& errorText() const { return errorText_; }
  // Set from the moment a signal arrived; safe to poll at any time.
  static bool stopRequested();
  // The signal that asked to stop (0 when none).
  static int stopSignal();

 private:
  void onReadable();

  std::function<void(int)> onStop_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool installed_ = false;
  bool delivered_ = false;
  QString errorText_;
};

}  // namespace qor
