/*
 * Produces the synthetic signals behind the data files. SignalValue is a closed formula of the
 * minute index m for each tag, and it returns a null QVariant for an unknown tag. SamplesIn turns
 * a time range into one sample per whole minute of the available data.
 */
#include "tests/e2e_import/e2e_signals.h"

#include <QStringList>
#include <algorithm>

namespace qor::e2e {

QVariant SignalValue(const QString& tag, int64_t m) {
  if (tag == kFlow) return 20.0 + static_cast<double>(m % 37) * 1.5;
  if (tag == kLevel) return 50.0 + static_cast<double>(m % 120) * 0.5;
  if (tag == kCounter) return 1000.0 + 3.0 * static_cast<double>(m);
  if (tag == kPump) return (m / 20) % 2 == 0 ? 1.0 : 0.0;
  if (tag == kTemp) return static_cast<double>((3 * m) % 141) - 10.0;
  if (tag == kBatch) return static_cast<double>(1000 + m / 30);
  if (tag == kGrade) {
    // GRADE repeats every 7 minutes, and it mixes labels, numeric texts and an empty text.
    switch (m % 7) {
      case 0: return QStringLiteral("GRADE_A");
      case 1: return QString::number(m % 50);
      case 2: return QStringLiteral("");
      case 3: return QStringLiteral("GRADE_B");
      case 4: return QStringLiteral("%1.50").arg(m % 23);
      case 5: return QStringLiteral("OFF SPEC");
      default: return QStringLiteral("GRADE_C");
    }
  }
  if (tag == kState) {
    static const QString states[] = {QStringLiteral("RUN"), QStringLiteral("STOP"), QStringLiteral("IDLE")};
    // STATE changes every 10 minutes, so it runs through a full cycle every 30 minutes.
    return states[(m / 10) % 3];
  }
  return QVariant();
}

QStringList AllTags() { return {kFlow, kLevel, kCounter, kPump, kTemp, kState, kBatch, kGrade}; }

std::vector<Sample> SamplesIn(const QString& tag, const DateTime& start, const DateTime& end) {
  std::vector<Sample> out;
  // Rounds up to the first whole minute not before start, then clamps to the data span [0, 4320).
  // For start 04:00:30 on 9 March: 100830 + 59 = 100889, and 100889 / 60 = 1681, which is 04:01.
  const int64_t first = std::max<int64_t>(0, (DataStart().secondsTo(start) + 59) / 60);
  const int64_t last = std::min<int64_t>(int64_t{kDataHours} * 60, (DataStart().secondsTo(end) + 59) / 60);
  for (int64_t m = first; m < last; ++m) out.push_back({DataStart().addMinutes(m), SignalValue(tag, m)});
  return out;
}

}  // namespace qor::e2e
