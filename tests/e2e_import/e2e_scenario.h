#pragma once
// The plant of the end-to-end tests. Collector 7 ("LINE1_COLLECTOR", write-as user E2E_WRITER) in
// a zone four hours west of UTC; the test process runs in UTC.
//   PLANT2 "Plant Two": no lock date; one variable per resolution and kind and a spread of
//     statistics (filter, range, deadband, threshold, scale factors, decimal places), text
//     variables and a numeric one over a tag of texts (GRADE), a variable
//     whose host row is approved above the interface's level, a second-resolution variable (the
//     host cannot store it), one with an unsupported statistic, one disabled and one of another
//     collector (neither gathered).
//   PLANT1 "Plant One": lock date 9 March 10:00 (collector-local); an hourly and a daily average.
// The range of the tests is the collector-local day 9 March: 04:00 UTC on 9 March to 04:00 UTC
// on 10 March.
#include <QList>

#include "foundation/core/date_time.h"
#include "tools/host_seed/import_host_seed.h"

namespace qor::e2e {

inline constexpr int32_t kInterfaceId = 7;
inline constexpr double kCollectorOffset = -240;  // minutes
inline const QString kWriteAsUser = QStringLiteral("E2E_WRITER");

inline DateTime RangeStart() { return DateTime::of(2026, 3, 9, 4, 0, 0); }
inline DateTime RangeEnd() { return DateTime::of(2026, 3, 10, 4, 0, 0); }
inline DateTime Plant1LockDate() { return DateTime::of(2026, 3, 9, 10, 0, 0); }

// Variables of the approval case.
inline constexpr int32_t kApprovedVar = 112;
inline DateTime ApprovedAboveStamp() { return DateTime::of(2026, 3, 9, 5, 0, 0); }  // status 3: kept
inline DateTime ApprovedEqualStamp() { return DateTime::of(2026, 3, 9, 6, 0, 0); }  // status 2: overwritten
inline constexpr int32_t kSecondVar = 113;
inline constexpr int32_t kMedianVar = 114;

SeedCollector Collector();
SeedFacility Plant1();
SeedFacility Plant2();
QList<SeedFacility> Plant();

// The gathered variables that store values (not the second-resolution and MEDIAN ones).
QList<SeedVariable> StoringVariables(const SeedFacility& facility);

}  // namespace qor::e2e
