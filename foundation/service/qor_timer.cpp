/*
 * Wraps a QTimer so that Interval and Enabled together decide whether it counts, logs each tick
 * around the Timer() signal, and stops it when a set owner is destroyed.
 */
#include "foundation/service/qor_timer.h"

#include "foundation/log/qor_logger_txt.h"
#include "foundation/service/qorguid.h"

namespace qor {

QorTimer::QorTimer(QorLoggerTXT* log, QObject* parent) : QObject(parent), log_(log), id_(Qorguid::GetNewGUID()) {
  // PreciseTimer keeps the interval to the millisecond instead of letting Qt coarsen it.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &QorTimer::onTick);
}

QorTimer::~QorTimer() {
  timer_.stop();
  if (ownerConnection_) disconnect(ownerConnection_);
}

void QorTimer::setOwner(QObject* owner) {
  if (ownerConnection_) disconnect(ownerConnection_);
  owner_ = owner;
  if (owner) ownerConnection_ = connect(owner, &QObject::destroyed, this, &QorTimer::onOwnerDestroyed);
}

void QorTimer::onOwnerDestroyed() {
  timer_.stop();
  owner_ = nullptr;
}

void QorTimer::setEnabled(bool value) {
  // Stopping first means every call restarts the count from zero, even when the value has not
  // changed.
  timer_.stop();
  enabled_ = value;
  if (interval_ > 0 && enabled_) timer_.start(interval_);
}

void QorTimer::setInterval(int32_t milliseconds) {
  if (milliseconds < 0) return;
  interval_ = milliseconds;
  // Reapplies the current Enabled value so a new interval takes effect at once; an interval of 0
  // leaves the timer stopped.
  setEnabled(enabled_);
}

void QorTimer::onTick() {
  // A handler may rename the timer; the two lines name the same one.
  const QString id = id_;
  if (log_) log_->WriteLog(id + QStringLiteral(" callback entered."), 2);
  RaiseTimer();
  if (log_) log_->WriteLog(id + QStringLiteral(" callback exited."), 2);
}

}  // namespace qor
