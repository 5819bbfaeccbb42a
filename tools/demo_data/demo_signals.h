#pragma once
// Demo signals: plausible process values for the demo and the benchmark, one sample per minute.
// Every value is a pure function of the signal and the UTC minute (noise comes from a hash, not
// from a random generator), so a file written twice holds the same values and a test can work out
// what any slot must hold. The node of a signal is the datalog table the collector would have
// read it from ("FloatTable" or "StringTable"), as the collector names its nodes.
//
//   Ramp     a tank level filling for five hours and draining for three, with a little noise
//   Noise    a flow around its mean; the pump stops 02:00-03:00 (value 0) and every 7th hour
//            misses its minute 17 (an empty value)
//   Daily    a temperature following the time of day
//   Counter  a totaliser that adds about 7 units a running minute and rolls over at 10000
//            (about daily)
//   Status   a pump status, 1 running and 0 stopped (02:00-03:00 and 14:00-14:20)
//   Text     a product grade as text ("210", "215", "220" by shift), from the StringTable
#include <QList>
#include <QString>
#include <QVariant>

#include "foundation/core/date_time.h"

namespace qor::demo {

enum class Shape { Ramp, Noise, Daily, Counter, Status, Text };

struct Signal {
  QString node;         // "FloatTable" or "StringTable"
  QString tag;          // tag identifier in the files
  QString description;  // what the demo report calls it
  Shape shape = Shape::Noise;
  double mean = 0;      // level around which the signal moves
  double spread = 1;    // noise amplitude (Noise, Ramp, Daily)
  int seed = 0;         // keeps the noise of two signals apart

  // "FloatTable.FIT101": the source tag a host variable names it by.
  QString sourceTag() const { return node + QLatin1Char('.') + tag; }
};

inline constexpr double kCounterRollover = 10000.0;

// The six signals of the demo plant.
QList<Signal> DemoSignals();
// count flow-like signals TAG001, TAG002 ... for load tests, means spread over 10..990.
QList<Signal> NumberedSignals(int count);

// The sample of a signal at a UTC minute: a number rounded to 3 decimals, a text (Text), or an
// invalid QVariant for a missing value.
QVariant SignalValue(const Signal& signal, const DateTime& utcMinute);

}  // namespace qor::demo
