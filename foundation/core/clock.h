#pragma once
// Clock: where every "now" of the system comes from. The system clock reads the operating
// system's local time; tests, schedulers under test and demos use a ManualClock they set.
#include "foundation/core/date_time.h"

namespace qor {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;  // local wall time, whole seconds
  DateTime nowUtc() const { return now().localToUtc(); }
};

class SystemClock final : public Clock {
 public:
  DateTime now() const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start = DateTime::of(2026, 1, 1)) : now_(start) {}
  DateTime now() const override { return now_; }
  void set(DateTime value) { now_ = value; }
  void advanceSeconds(int64_t s) { now_ = now_.addSeconds(s); }

 private:
  DateTime now_;
};

}  // namespace qor
