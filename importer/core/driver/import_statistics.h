#pragma once
// The eight counters of one import and the "Session Statistics :" block that closes it.
#include <QStringList>
#include <cstdint>

namespace qor {

struct ImportCounters {
  int32_t logicalWrites = 0;
  int32_t physicalWrites = 0;
  int32_t skippedWrites = 0;
  int32_t physicalReads = 0;
  int32_t sourceConnectionFailures = 0;
  int32_t targetConnectionFailures = 0;
  int32_t attemptedVariables = 0;
  int32_t variablesFailingValidation = 0;
};

// The block's lines, the heading first and the empty line last. elapsedSeconds below 0.00001
// counts as 0.00001.
QStringList StatisticsBlock(const ImportCounters& counters, double elapsedSeconds);

}  // namespace qor
