/*
 * Drives the status label and log view of one service from two QorTimers. Init must come first: it
 * gives both timers their owner and sets initialised_, which the Init and Enable calls check.
 * InitServiceControl checks the service and creates the QorntSvcCM used by RefreshStatus,
 * StartNTservice and StopNTservice. InitLogView attaches the view that RefreshLog fills. The
 * window learns of changes only through statusChanged and logChanged.
 */
#include "foundation/service/qornt_svc_watcher.h"

#include <QDir>
#include <algorithm>
#include <exception>
#include <limits>
#include <new>

#include "foundation/core/qor_error.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/service/log_tail.h"

namespace qor {

namespace {

const QString kNotInitialised = QStringLiteral("General Init must be performed before calling InitServiceControl()");

// Builds the numbered text for an escaped exception. A QorError gives its own text, bad_alloc
// gives "7 - Out of memory", and anything else gives "5 - " followed by its what() message.
QString unhandledText(const std::exception& e) {
  QString numbered;
  if (const auto* q = dynamic_cast<const QorError*>(&e)) numbered = q->text();
  else if (dynamic_cast<const std::bad_alloc*>(&e)) numbered = QStringLiteral("7 - Out of memory");
  else numbered = QStringLiteral("5 - ") + QString::fromLocal8Bit(e.what());
  return QStringLiteral("{Unhandled Exception} : ") + numbered;
}

void setError(QString* errorText, const QString& text) {
  if (errorText) *errorText = text;
}

}  // namespace

QorntSvcWatcher::QorntSvcWatcher(ServiceControl& control, QString programFolder, QString programName,
                                 QorLoggerTXT* log, QObject* parent)
    : QObject(parent),
      control_(control),
      programFolder_(std::move(programFolder)),
      programName_(std::move(programName)),
      log_(log),
      statusTimer_(std::make_unique<QorTimer>(log)),
      logTimer_(std::make_unique<QorTimer>(log)) {
  statusTimer_->setId(kStatusTimerId);
  logTimer_->setId(kLogTimerId);
  // Ticks are ignored until Init has run and a service name is bound, so a timer that is already
  // enabled does nothing before then.
  connect(statusTimer_.get(), &QorTimer::Timer, this, [this] {
    if (initialised_ && !serviceName_.isEmpty()) RefreshStatus();
  });
  connect(logTimer_.get(), &QorTimer::Timer, this, [this] {
    if (initialised_) RefreshLog();
  });
}

QorntSvcWatcher::~QorntSvcWatcher() = default;

bool QorntSvcWatcher::Init(QObject* owner) {
  statusTimer_->setOwner(owner);
  logTimer_->setOwner(owner);
  initialised_ = true;
  return true;
}

bool QorntSvcWatcher::InitServiceControl(const QString& serviceName, QString* errorText) {
  if (!initialised_) {
    setError(errorText, kNotInitialised);
    return false;
  }
  try {
    const QString name = serviceName.trimmed();
    if (name.isEmpty()) {
      setError(errorText, QStringLiteral("Empty service name provided"));
      return false;
    }
    // The manager is built locally and kept only when the service checks out, so a failed call
    // leaves any earlier binding as it was.
    auto manager = std::make_unique<QorntSvcCM>(control_, log_);
    const QString status = manager->ServiceStatus(QString(), name);
    // Only an unreachable manager or an unknown service rejects the name. A failed read or an
    // unknown state still binds it, and the label then shows "N/A" or the empty text.
    if (status == QorntSvcCM::kNoManager) {
      setError(errorText, QStringLiteral("Unable to connect to service manager"));
      return false;
    }
    if (status == QorntSvcCM::kNotFound) {
      setError(errorText, QStringLiteral("Service not found (") + name + QStringLiteral(")"));
      return false;
    }
    manager_ = std::move(manager);
    serviceName_ = name;
    // labelBound_ must be set before showStatus, which does nothing while it is false.
    labelBound_ = true;
    showStatus(status);
    setError(errorText, QString());
    return true;
  } catch (const std::exception& e) {
    setError(errorText, unhandledText(e));
    return false;
  }
}

bool QorntSvcWatcher::InitLogView(QString* errorText) {
  if (!initialised_) {
    setError(errorText, kNotInitialised);
    return false;
  }
  try {
    logViewAttached_ = true;
    // The log timer is stopped and the view emptied, so the first read below starts from a blank
    // view.
    logTimer_->setEnabled(false);
    setLogText(QString());
    setError(errorText, QString());
    RefreshLog();
    return true;
  } catch (const std::exception& e) {
    setError(errorText, unhandledText(e));
    return false;
  }
}

int32_t QorntSvcWatcher::secondsToInterval(int32_t seconds) {
  // The multiplication is done in 64 bits: 3000000 seconds gives 3000000000 ms, which is clamped
  // to 2147483647. Negative seconds give a negative interval, which setInterval ignores.
  const int64_t ms = static_cast<int64_t>(seconds) * 1000;
  return static_cast<int32_t>(
      std::clamp<int64_t>(ms, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void QorntSvcWatcher::EnableStatusAutoRefresh(int32_t seconds) {
  if (!initialised_ || serviceName_.isEmpty()) return;
  statusTimer_->setInterval(secondsToInterval(seconds));
  statusTimer_->setEnabled(true);
}

void QorntSvcWatcher::EnableLogAutoRefresh(int32_t seconds, int32_t bufferSize) {
  if (!initialised_) return;
  // bufferSize is used as given; zero or a negative value makes readFileTail return an empty tail,
  // which empties the view.
  logBufferSize_ = bufferSize;
  logTimer_->setInterval(secondsToInterval(seconds));
  logTimer_->setEnabled(true);
}

void QorntSvcWatcher::RefreshStatus() {
  if (!manager_ || serviceName_.isEmpty()) return;
  try {
    showStatus(manager_->ServiceStatus(QString(), serviceName_));
  } catch (const std::exception&) {
    // A failed refresh leaves the label as it was; the next tick tries again.
  }
}

QString QorntSvcWatcher::handleFilePath() const {
  return QDir(programFolder_).filePath(programName_ + QStringLiteral(".log_handle"));
}

QString QorntSvcWatcher::LastLogFilePath() const { return readLogHandle(handleFilePath()); }

void QorntSvcWatcher::RefreshLog() {
  if (!logViewAttached_) return;
  try {
    const QString path = LastLogFilePath();
    // With no handle file or an empty first line there is no current log, so the view is cleared
    // rather than kept.
    if (path.isEmpty()) {
      setLogText(QString());
      return;
    }
    QByteArray tail;
    if (!readFileTail(path, logBufferSize_, &tail)) return;  // unreadable: the view stays as it is
    // Example: a tail "a\r\nb\r\n" is shown as "\r\nb\r\na\r\n".
    setLogText(newestLinesFirst(decodeTail(tail)));
  } catch (const std::exception&) {
    // Errors leave the view as it was.
  }
}

void QorntSvcWatcher::StartNTservice() {
  if (!initialised_ || serviceName_.isEmpty() || !manager_) return;
  manager_->vbStartService(QString(), serviceName_);
  // The status is read at once; because send only hands the request over, this read may still show
  // a pending state.
  RefreshStatus();
}

void QorntSvcWatcher::StopNTservice() {
  if (!initialised_ || serviceName_.isEmpty() || !manager_) return;
  manager_->vbStopService(QString(), serviceName_);
  RefreshStatus();
}

QorntSvcWatcher::StatusLabel QorntSvcWatcher::labelFor(const QString& statusText, const StatusLabel& current) {
  // Any error text wins: the caption becomes "N/A" in red, whatever it was before.
  if (statusText.contains(QLatin1String("ERROR:"))) return {kNotAvailable, kRed};
  // An unrecognised text keeps the previous colour, which starts as no colour at all.
  StatusLabel next{statusText, current.colour};
  if (statusText == QorntSvcCM::kRunning) {
    next.colour = kGreen;
  } else if (statusText == QorntSvcCM::kStopped || statusText == QorntSvcCM::kStartPending ||
             statusText == QorntSvcCM::kStopPending || statusText == QorntSvcCM::kContinuePending ||
             statusText == QorntSvcCM::kPausePending || statusText == QorntSvcCM::kPaused) {
    next.colour = kRed;
  }
  return next;
}

void QorntSvcWatcher::showStatus(const QString& statusText) {
  if (!labelBound_) return;
  const StatusLabel next = labelFor(statusText, label_);
  // Comparing caption and colour keeps repeated ticks with an unchanged state from emitting
  // statusChanged.
  if (next == label_) return;
  label_ = next;
  emit statusChanged(label_.caption);
}

void QorntSvcWatcher::setLogText(const QString& text) {
  if (text == logText_) return;
  logText_ = text;
  emit logChanged(logText_);
}

}  // namespace qor
