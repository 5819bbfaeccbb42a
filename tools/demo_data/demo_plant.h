#pragma once
// The demo plant in the host: the collector (interface 1, "M52904 Feed Area", UTC) and two
// facilities whose variables read the demo signals (demo_signals.h) at several resolutions and
// with several statistics:
//   PLANT1 North Plant  tank level hourly average and 4-hourly peak, feed flow 15-minute average,
//                       hourly feed volume from the rolling-over totaliser (DIFF), temperature
//                       every minute, hourly pump run minutes (TIMEGT(0.5)), hourly product grade
//                       (text)
//   PLANT2 South Plant  feed flow while the pump runs (filter), daily drain inventory with a
//                       deadband, 5-minute flow within 100..140 (range limits), hourly flow in US
//                       gallons a minute (scale factor), daily mean temperature
#include <QList>
#include <QString>

#include "tools/host_seed/import_host_seed.h"

namespace qor::demo {

inline constexpr int32_t kDemoCollectorId = 1;

SeedCollector DemoCollector();
QList<SeedFacility> DemoFacilities();

// Seeds the embedded host in hostFolder (made with PLANT1 and PLANT2, e.g. by
// "m30871ctl host init"): the collector row, the facility names and every variable.
bool SeedDemoHost(const QString& hostFolder, QString* error);

// "Provider=SQLite;Data Source=<folder>;Initial Catalog=<schema>;"
QString EmbeddedConnectionString(const QString& hostFolder, const QString& schema);

}  // namespace qor::demo
