#include "tools/demo_data/demo_signals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qor::demo {
namespace {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: a well-mixed 64-bit hash, enough for repeatable noise.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Repeatable noise in [-1, 1) for a signal and a minute.
double Noise(int seed, int64_t minute) {
  const uint64_t h = Mix(static_cast<uint64_t>(minute) * 1000003ull + static_cast<uint64_t>(seed));
  return static_cast<double>(h >> 11) / static_cast<double>(uint64_t(1) << 53) * 2.0 - 1.0;
}

double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

bool PumpStopped(int minuteOfDay) {
  return (minuteOfDay >= 120 && minuteOfDay < 180) || (minuteOfDay >= 840 && minuteOfDay < 860);
}

int64_t MinuteOf(const DateTime& t) { return t.secondsSinceZero() / 60; }

double RampValue(const Signal& s, int64_t minute) {
  const int64_t inCycle = minute % (8 * 60);
  const double fill = inCycle < 300 ? inCycle / 300.0 : 1.0 - (inCycle - 300) / 180.0;
  return s.mean - 35.0 + 70.0 * fill + s.spread * Noise(s.seed, minute);
}

double DailyValue(const Signal& s, int64_t minute) {
  const double dayFraction = static_cast<double>(minute % 1440) / 1440.0;
  // Coolest at 04:00, warmest at 16:00.
  return s.mean - 6.0 * std::cos(2.0 * kPi * (dayFraction - 4.0 / 24.0)) + s.spread * Noise(s.seed, minute);
}

// Minutes the pump stood still on the day of minuteOfDay, before it.
int StoppedBefore(int minuteOfDay) {
  return std::clamp(minuteOfDay - 120, 0, 60) + std::clamp(minuteOfDay - 840, 0, 20);
}

// The totaliser adds about 7 units for every minute the pump runs (at least 6.5, so it only ever
// falls at a rollover) and nothing while it stands, which rolls it over about once a day.
double CounterValue(const Signal& s, int64_t minute) {
  const int64_t day = minute / 1440;
  const int minuteOfDay = static_cast<int>(minute % 1440);
  const int64_t running = minute - day * 80 - StoppedBefore(minuteOfDay);
  const double increments = static_cast<double>(running) * 7.0 + 0.5 * std::sin(static_cast<double>(running) / 97.0);
  return std::fmod(s.mean + increments, kCounterRollover);
}

QString GradeOf(int minuteOfDay) {
  if (minuteOfDay < 8 * 60) return QStringLiteral("210");
  if (minuteOfDay < 16 * 60) return QStringLiteral("215");
  return QStringLiteral("220");
}

}  // namespace

QList<Signal> DemoSignals() {
  return {
      {QStringLiteral("FloatTable"), QStringLiteral("LT101"), QStringLiteral("Tank 1 level %"), Shape::Ramp, 55, 0.3, 1},
      {QStringLiteral("FloatTable"), QStringLiteral("FIT101"), QStringLiteral("Feed flow m3/h"), Shape::Noise, 120, 8, 2},
      {QStringLiteral("FloatTable"), QStringLiteral("TT101"), QStringLiteral("Feed temperature C"), Shape::Daily, 18, 0.2,
       3},
      {QStringLiteral("FloatTable"), QStringLiteral("FQ101"), QStringLiteral("Feed totaliser m3"), Shape::Counter, 8000, 0,
       4},
      {QStringLiteral("FloatTable"), QStringLiteral("P101_RUN"), QStringLiteral("Feed pump running"), Shape::Status, 0, 0,
       5},
      {QStringLiteral("StringTable"), QStringLiteral("GRADE"), QStringLiteral("Product grade"), Shape::Text, 0, 0, 6},
  };
}

QList<Signal> NumberedSignals(int count) {
  QList<Signal> series;
  series.reserve(count);
  for (int i = 1; i <= count; ++i) {
    const QString tag = QStringLiteral("TAG%1").arg(i, 3, 10, QLatin1Char('0'));
    const double mean = 10.0 + (i * 37 % 99) * 10.0;
    series.append({QStringLiteral("FloatTable"), tag, tag, i % 5 == 0 ? Shape::Ramp : Shape::Noise, mean, mean / 20.0,
                    100 + i});
  }
  return series;
}

QVariant SignalValue(const Signal& signal, const DateTime& utcMinute) {
  const int64_t minute = MinuteOf(utcMinute);
  const int minuteOfDay = static_cast<int>(minute % 1440);
  switch (signal.shape) {
    case Shape::Ramp:
      return Rounded(RampValue(signal, minute));
    case Shape::Noise:
      if (utcMinute.hour() % 7 == 6 && utcMinute.minute() == 17) return QVariant();
      if (signal.seed < 100 && PumpStopped(minuteOfDay)) return 0.0;
      return Rounded(signal.mean + signal.spread * Noise(signal.seed, minute));
    case Shape::Daily:
      return Rounded(DailyValue(signal, minute));
    case Shape::Counter:
      return Rounded(CounterValue(signal, minute));
    case Shape::Status:
      return PumpStopped(minuteOfDay) ? 0.0 : 1.0;
    case Shape::Text:
      return GradeOf(minuteOfDay);
  }
  return QVariant();
}

}  // namespace qor::demo
