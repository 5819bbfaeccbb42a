#include "common/ui/responsive_service_control.h"

#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <functional>
#include <optional>

#include "foundation/service/systemd_service_control.h"

namespace qor {
namespace {

template <class Result>
struct Outcome {
  QMutex mutex;
  bool done = false;
  Result result;
};

// Runs work on a worker thread and lets the event loop run until it ends or the limit is up.
template <class Result>
std::optional<Result> RunAside(std::function<Result()> work, int limitMs) {
  auto outcome = std::make_shared<Outcome<Result>>();
  QThread* worker = QThread::create([outcome, work = std::move(work)] {
    Result result = work();
    QMutexLocker lock(&outcome->mutex);
    outcome->result = std::move(result);
    outcome->done = true;
  });
  QEventLoop loop;
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  worker->start();
  limit.start(limitMs);
  // User input waits until the answer is there: a click now could close the window asking.
  if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  {
    QMutexLocker lock(&outcome->mutex);
    if (outcome->done) {
      lock.unlock();
      worker->wait();
      delete worker;
      return std::move(outcome->result);
    }
  }
  // Still running: it ends by itself (the wrapped manager has its own time-out) and cleans up.
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  return std::nullopt;
}

}  // namespace

ResponsiveServiceControl::ResponsiveServiceControl(std::shared_ptr<ServiceControl> inner, int limitMs)
    : inner_(std::move(inner)), limitMs_(limitMs > 0 ? limitMs : kDefaultLimitMs) {}

ServiceQuery ResponsiveServiceControl::query(const QString& computer, const QString& service) {
  std::shared_ptr<ServiceControl> inner = inner_;
  const auto answer = RunAside<ServiceQuery>([inner, computer, service] { return inner->query(computer, service); },
                                             limitMs_);
  if (answer) return *answer;
  return {ServiceQueryOutcome::QueryFailed, ServiceState::kUnknown,
          QStringLiteral("the service manager gave no answer within %1 ms").arg(limitMs_)};
}

ServiceCommandResult ResponsiveServiceControl::send(ServiceCommand command, const QString& computer,
                                                    const QString& service) {
  std::shared_ptr<ServiceControl> inner = inner_;
  const auto answer = RunAside<ServiceCommandResult>(
      [inner, command, computer, service] { return inner->send(command, computer, service); }, limitMs_);
  if (answer) return *answer;
  return {false, QStringLiteral("the service manager gave no answer within %1 ms").arg(limitMs_)};
}

std::unique_ptr<ServiceControl> ResponsiveServiceControl::ForWindows() {
  auto systemd = std::make_shared<SystemdServiceControl>();
  return std::make_unique<ResponsiveServiceControl>(systemd, systemd->timeoutMs() + 2000);
}

}  // namespace qor
