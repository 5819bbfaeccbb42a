#pragma once
// QorTimer: a periodic timer object that raises Timer() on every tick, run by the event loop of
// the thread that made it (the program's one thread). Interval (milliseconds, 0 at creation;
// negative values are ignored) and Enabled (false at creation) together decide whether it runs:
// it ticks while Enabled is true and Interval is above 0. Setting either restarts the count.
// Each tick writes id + " callback entered." and id + " callback exited." around Timer() at
// level 2 when a logger is given; the id names the timer in those lines (a fresh Qorguid at
// creation). An owner may be set: when the owner goes away the timer stops ticking, as a window's
// timers end with the window. Destroying the timer stops it; a handler of Timer() that wants
// to drop its own timer uses deleteLater().
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace qor {

class QorLoggerTXT;

class QorTimer : public QObject {
  Q_OBJECT

 public:
  explicit QorTimer(QorLoggerTXT* log = nullptr, QObject* parent = nullptr);
  ~QorTimer() override;

  const QString& id() const { return id_; }
  void setId(const QString& value) { id_ = value; }
  void setOwner(QObject* owner);  // the window the timer belongs to (hWnd)
  int32_t interval() const { return interval_; }
  void setInterval(int32_t milliseconds);
  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  // Whether a platform timer is counting right now.
  bool running() const { return timer_.isActive(); }

  void RaiseTimer() { emit Timer(); }

 signals:
  void Timer();

 private:
  void onTick();
  void onOwnerDestroyed();

  QorLoggerTXT* log_;
  QString id_;
  int32_t interval_ = 0;
  bool enabled_ = false;
  QTimer timer_;
  QPointer<QObject> owner_;
  QMetaObject::Connection ownerConnection_;
};

}  // namespace qor
