#pragma once
// The values an import must store, worked out by the test itself from the signals it wrote:
// the slots of the variable's resolution over the range (aligned to the collector's local day in
// the indirect variant), each slot's samples, the statistic with its range, filter and deadband,
// then the scale factor and the rounding to decimal places (half away from zero).
#include <QList>
#include <QString>
#include <optional>

#include "foundation/core/date_time.h"
#include "tools/host_seed/import_host_seed.h"

namespace qor::e2e {

struct ExpectedRow {
  DateTime datestamp;  // as stored: the slot's start in collector-local time (daily: the date)
  std::optional<double> value;
  QString text;
};

struct SlotPlan {
  bool indirect = true;
  double collectorOffsetMinutes = 0;  // positive east of UTC
};

// Interval length in minutes of a type code (1440 for daily codes).
int IntervalMinutes(const QString& varType);
bool IsText(const QString& varType);

// The number of slots the import walks for the variable (those without data included).
int64_t SlotCount(const SeedVariable& variable, const DateTime& rangeStart, const DateTime& rangeEnd,
                  const SlotPlan& plan);

QList<ExpectedRow> ExpectedRows(const SeedVariable& variable, const DateTime& rangeStart, const DateTime& rangeEnd,
                                const SlotPlan& plan);

}  // namespace qor::e2e
