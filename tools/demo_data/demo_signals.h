#pragma once
// Demo signals: plausible process values for the demo, the datalog generator and the benchmarks.
// Every sample is a pure function of the signal, a seed and the time, to the second (noise comes
// from a hash, not from a random generator), so data written twice holds the same values and a
// test can work out what any row or slot must hold. The time is the one the value is stored
// under: UTC in the data files, the datalog's own clock (local wall time unless it keeps UTC) in
// the datalog, so the plant's shifts follow the clock the datalog shows. The node of a signal is
// the datalog table it is logged in ("FloatTable" or "StringTable"), as the collector names its
// nodes. Times of day below are that clock's.
//
//   Ramp     a tank level filling for five hours and draining for three, with a little noise
//   Noise    a flow around its mean, moving smoothly from minute to minute with a little jitter
//            between seconds; gaps: the minute 17 of the hours 06, 13 and 20 is logged with
//            null values, and 10:40-10:45 and 22:40-22:45 are not logged at all (no rows). The
//            demo's feed flow is 0 while the pump stands.
//   Daily    a temperature following the time of day (coolest at 04:00, warmest at 16:00)
//   Counter  a totaliser that adds about 7 units a running minute (0.117 a second) and rolls
//            over at 10000 (about daily); it never falls but at a rollover
//   Status   a pump status, 1 running and 0 stopped (02:00-03:00 and 14:00-14:20)
//   Grade    the product grade by shift: "REGULAR" 00:00-08:00, "PREMIUM" 08:00-16:00,
//            "DIESEL" 16:00-24:00 (StringTable)
//   Mode     the pump's operating mode: "OFF" while it stands, "MANUAL" for the half hour after
//            each stop (03:00-03:30, 14:20-14:50), "AUTO" otherwise (StringTable)
//
// The seed changes the noise only; the shapes, gaps, shifts and stops stay where they are.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

#include "foundation/core/date_time.h"

namespace qor::demo {

enum class Shape { Ramp, Noise, Daily, Counter, Status, Grade, Mode };

struct Signal {
  QString node;         // "FloatTable" or "StringTable"
  QString tag;          // tag identifier in the files, tag name in the datalog
  QString description;  // what the demo report calls it
  Shape shape = Shape::Noise;
  double mean = 0;      // level around which the signal moves
  double spread = 1;    // noise amplitude (Noise, Ramp, Daily)
  int seed = 0;         // keeps the noise of two signals apart

  // "FloatTable.FIT101": the source tag a host variable names it by.
  QString sourceTag() const { return node + QLatin1Char('.') + tag; }
  // "[FloatTable].FIT101": the collector's tag key.
  QString tagKey() const { return QLatin1Char('[') + node + QStringLiteral("].") + tag; }
  bool isText() const { return shape == Shape::Grade || shape == Shape::Mode; }
};

inline constexpr double kCounterRollover = 10000.0;

// One sample: a number, a word (a static text), a row whose value is null, or no row at all.
struct Sample {
  enum class Kind { Number, Text, Null, Missing };
  Kind kind = Kind::Missing;
  double number = 0;           // Number: rounded to 3 decimals
  const char* text = nullptr;  // Text: one of SignalWords()
};

// The demo plant's signals: LT101, FIT101, TT101, FQ101, P101_RUN in FloatTable, then GRADE and
// MODE in StringTable (the tags of one table together, as the collector lists them).
QList<Signal> DemoSignals();
// count flow-like signals TAG001, TAG002 ... for load tests, means spread over 10..990; every
// fifth is a ramp, the others are Noise (with its gaps).
QList<Signal> NumberedSignals(int count);
// The first count signals of a generated datalog: the demo plant's, then numbered ones.
QList<Signal> GeneratedSignals(int count);

// The sample of a signal at a time (whole seconds count; see the top for which clock).
Sample SignalSample(const Signal& signal, const DateTime& at, uint64_t seed = 0);
// The same as a value: a number, a text, or an invalid QVariant for a null value or a missing row.
QVariant SignalValue(const Signal& signal, const DateTime& at, uint64_t seed = 0);
// The words a text signal takes; empty for a numeric one.
QStringList SignalWords(const Signal& signal);

}  // namespace qor::demo
