#include "tools/demo_data/demo_signals.h"

#include <algorithm>
#include <cmath>

namespace qor::demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kMinute = 60;
constexpr int64_t kDay = 86400;

constexpr const char* kGrades[] = {"REGULAR", "PREMIUM", "DIESEL"};
constexpr const char* kModes[] = {"AUTO", "MANUAL", "OFF"};

// splitmix64: a well-mixed 64-bit hash, enough for repeatable noise.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The stream of noise of one signal under one seed.
uint64_t NoiseKey(const Signal& s, uint64_t seed) {
  return Mix(static_cast<uint64_t>(s.seed) * 0x100000001B3ull ^ Mix(seed));
}

// Repeatable noise in [-1, 1) for a key and a step (a minute or a second).
double Noise(uint64_t key, int64_t step) {
  const uint64_t h = Mix(static_cast<uint64_t>(step) * 1000003ull + key);
  return static_cast<double>(h >> 11) / static_cast<double>(uint64_t(1) << 53) * 2.0 - 1.0;
}

// Noise that moves smoothly from one minute's value to the next, with a fifth of a second-by-second
// jitter on top: samples a few seconds apart differ a little, as a live measurement does.
double ProcessNoise(uint64_t key, int64_t second) {
  const int64_t minute = second >= 0 ? second / kMinute : (second - kMinute + 1) / kMinute;
  const double f = static_cast<double>(second - minute * kMinute) / kMinute;
  const double eased = f * f * (3.0 - 2.0 * f);
  const double a = Noise(key, minute);
  const double b = Noise(key, minute + 1);
  return 0.8 * (a + (b - a) * eased) + 0.2 * Noise(~key, second);
}

double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

int SecondOfDay(int64_t second) { return static_cast<int>(((second % kDay) + kDay) % kDay); }

bool PumpStopped(int minuteOfDay) {
  return (minuteOfDay >= 120 && minuteOfDay < 180) || (minuteOfDay >= 840 && minuteOfDay < 860);
}

// Restarted by hand: the half hour after each stop.
bool PumpInManual(int minuteOfDay) {
  return (minuteOfDay >= 180 && minuteOfDay < 210) || (minuteOfDay >= 860 && minuteOfDay < 890);
}

// The flow's logger missed these: no rows at all.
bool NotLogged(int minuteOfDay) {
  return (minuteOfDay >= 640 && minuteOfDay < 645) || (minuteOfDay >= 1360 && minuteOfDay < 1365);
}

// A bad-quality minute: rows with null values.
bool LoggedNull(int minuteOfDay) { return minuteOfDay / 60 % 7 == 6 && minuteOfDay % 60 == 17; }

double RampValue(const Signal& s, uint64_t key, int64_t second) {
  constexpr int64_t kCycle = 8 * 3600, kFill = 5 * 3600, kDrain = 3 * 3600;
  const int64_t inCycle = ((second % kCycle) + kCycle) % kCycle;
  const double fill = inCycle < kFill ? static_cast<double>(inCycle) / kFill
                                      : 1.0 - static_cast<double>(inCycle - kFill) / kDrain;
  return s.mean - 35.0 + 70.0 * fill + s.spread * ProcessNoise(key, second);
}

double DailyValue(const Signal& s, uint64_t key, int64_t second) {
  const double dayFraction = static_cast<double>(SecondOfDay(second)) / kDay;
  return s.mean - 6.0 * std::cos(2.0 * kPi * (dayFraction - 4.0 / 24.0)) + s.spread * ProcessNoise(key, second);
}

// Seconds the pump stood still on the day before secondOfDay.
int64_t StoppedBefore(int secondOfDay) {
  return std::clamp<int64_t>(secondOfDay - 120 * kMinute, 0, 60 * kMinute) +
         std::clamp<int64_t>(secondOfDay - 840 * kMinute, 0, 20 * kMinute);
}

// The totaliser adds 7 units for every minute the pump runs, give or take a slow wobble that
// never makes it fall (its slope stays below the running rate), and nothing while it stands.
double CounterValue(const Signal& s, int64_t second) {
  const int64_t day = second >= 0 ? second / kDay : (second - kDay + 1) / kDay;
  const int64_t running = second - day * 80 * kMinute - StoppedBefore(SecondOfDay(second));
  const double minutes = static_cast<double>(running) / kMinute;
  const double increments = minutes * 7.0 + 0.5 * std::sin(minutes / 97.0);
  const double value = Rounded(std::fmod(s.mean + increments, kCounterRollover));
  return value >= kCounterRollover ? value - kCounterRollover : value;
}

Sample Number(double value) { return {Sample::Kind::Number, value, nullptr}; }
Sample Word(const char* word) { return {Sample::Kind::Text, 0, word}; }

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
      {QStringLiteral("StringTable"), QStringLiteral("GRADE"), QStringLiteral("Product grade"), Shape::Grade, 0, 0, 6},
      {QStringLiteral("StringTable"), QStringLiteral("MODE"), QStringLiteral("Feed pump mode"), Shape::Mode, 0, 0, 7},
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

QList<Signal> GeneratedSignals(int count) {
  QList<Signal> series = DemoSignals().mid(0, std::max(count, 0));
  if (count > series.size()) series += NumberedSignals(count - static_cast<int>(series.size()));
  return series;
}

Sample SignalSample(const Signal& signal, const DateTime& at, uint64_t seed) {
  const int64_t second = at.secondsSinceZero();
  const int minuteOfDay = SecondOfDay(second) / 60;
  const uint64_t key = NoiseKey(signal, seed);
  switch (signal.shape) {
    case Shape::Ramp:
      return Number(Rounded(RampValue(signal, key, second)));
    case Shape::Noise:
      if (NotLogged(minuteOfDay)) return {};
      if (LoggedNull(minuteOfDay)) return {Sample::Kind::Null, 0, nullptr};
      // The demo plant's flow (signal seeds below 100) stands with its pump.
      if (signal.seed < 100 && PumpStopped(minuteOfDay)) return Number(0.0);
      return Number(Rounded(signal.mean + signal.spread * ProcessNoise(key, second)));
    case Shape::Daily:
      return Number(Rounded(DailyValue(signal, key, second)));
    case Shape::Counter:
      return Number(CounterValue(signal, second));
    case Shape::Status:
      return Number(PumpStopped(minuteOfDay) ? 0.0 : 1.0);
    case Shape::Grade:
      return Word(kGrades[std::min(minuteOfDay / 480, 2)]);
    case Shape::Mode:
      return Word(PumpStopped(minuteOfDay) ? kModes[2] : PumpInManual(minuteOfDay) ? kModes[1] : kModes[0]);
  }
  return {};
}

QVariant SignalValue(const Signal& signal, const DateTime& at, uint64_t seed) {
  const Sample s = SignalSample(signal, at, seed);
  switch (s.kind) {
    case Sample::Kind::Number: return s.number;
    case Sample::Kind::Text: return QString::fromLatin1(s.text);
    case Sample::Kind::Null:
    case Sample::Kind::Missing: break;
  }
  return QVariant();
}

QStringList SignalWords(const Signal& signal) {
  QStringList words;
  if (signal.shape == Shape::Grade) {
    for (const char* w : kGrades) words << QString::fromLatin1(w);
  } else if (signal.shape == Shape::Mode) {
    for (const char* w : kModes) words << QString::fromLatin1(w);
  }
  return words;
}

}  // namespace qor::demo
