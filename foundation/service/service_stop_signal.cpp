/*
 * Carries SIGTERM and SIGINT from the signal handler to the event loop through file-scope state.
 * The handler stores the signal number in a sig_atomic_t flag and writes a byte to a pipe. A
 * QSocketNotifier on the pipe's read end calls onReadable, which drains the pipe and runs onStop
 * once. The constructor creates the pipe before installing the handlers, and the destructor
 * restores the old handlers before closing the pipe.
 */
#include "foundation/service/service_stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace qor {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
int g_pipe[2] = {-1, -1};
struct sigaction g_previousTerm;
struct sigaction g_previousInt;

extern "C" void OnStopSignal(int signalNumber) {
  // The write may change errno, so errno is saved and restored for the code the signal
  // interrupted.
  const int savedErrno = errno;
  g_stopSignal = signalNumber;
  if (g_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

bool ServiceStopSignal::stopRequested() { return g_stopSignal != 0; }
int ServiceStopSignal::stopSignal() { return g_stopSignal; }

ServiceStopSignal::ServiceStopSignal(std::function<void(int)> onStop) : onStop_(std::move(onStop)) {
  g_stopSignal = 0;
  // O_NONBLOCK keeps the handler from blocking on a full pipe and lets onReadable's read loop end
  // once the pipe is empty.
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    errorText_ = QStringLiteral("Unable to create the stop signal pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGTERM, &action, &g_previousTerm) != 0 || ::sigaction(SIGINT, &action, &g_previousInt) != 0) {
    errorText_ = QStringLiteral("Unable to install the stop signal handlers: ") +
                 QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  installed_ = true;
}

ServiceStopSignal::~ServiceStopSignal() {
  if (installed_) {
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
  }
  notifier_.reset();
  for (int& fd : g_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void ServiceStopSignal::onReadable() {
  char buffer[16];
  while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
  if (delivered_ || g_stopSignal == 0) return;
  delivered_ = true;
  if (onStop_) onStop_(g_stopSignal);
}

}  // namespace qor
