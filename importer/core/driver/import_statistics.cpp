/*
 * Formats the closing "Session Statistics :" block from an import's counters and its elapsed time,
 * with one tab-separated line per figure and two per-second rates.
 */
#include "importer/core/driver/import_statistics.h"

#include <algorithm>

#include "importer/core/round_to_decimals.h"
#include "common/numeric_text.h"

namespace qor {

QStringList StatisticsBlock(const ImportCounters& c, double elapsedSeconds) {
  // The floor keeps the rates finite: with 0 elapsed seconds and 120 reads, the read rate becomes
  // 120 / 0.00001 instead of a division by zero.
  const double e = std::max(elapsedSeconds, 0.00001);
  const auto line = [](const char* label, const QString& value) {
    // Each line is a leading space, the padded label, a tab and then the value.
    return QStringLiteral(" ") + QString::fromLatin1(label) + QStringLiteral("\t") + value;
  };
  const auto whole = [](int32_t n) { return QString::number(n); };
  // The rates use the clamped time, so 120 physical reads in 40 seconds show 3. The write rate
  // counts logical writes only, and the final empty string is the block's closing blank line.
  return {
      QStringLiteral("Session Statistics :"),
      line("# of Physical Read Transactions   : ", whole(c.physicalReads)),
      line("# of Logical Write Transactions   : ", whole(c.logicalWrites)),
      line("# of Physical Write Transactions  : ", whole(c.physicalWrites)),
      line("# of Skipped Write Transactions   : ", whole(c.skippedWrites)),
      line("# of Source Connection Failures   : ", whole(c.sourceConnectionFailures)),
      line("# of Target Connection Failures   : ", whole(c.targetConnectionFailures)),
      line("# of Attempted Variables          : ", whole(c.attemptedVariables)),
      line("# of Variables to Fail Validation : ", whole(c.variablesFailingValidation)),
      line("# Seconds Elapsed                 : ", formatNumber(RoundToDecimals(e, 0))),
      line("# Read Transactions per Second    : ", formatNumber(RoundToDecimals(c.physicalReads / e, 2))),
      line("# Write Transactions  per Second  : ", formatNumber(RoundToDecimals(c.logicalWrites / e, 2))),
      QString(),
  };
}

}  // namespace qor
