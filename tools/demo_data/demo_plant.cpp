/*
 * Defines the demo plant as seed data, one collector and two facilities of variables, and writes
 * it into an embedded SQLite host through ImportHostSeed. Var fills the columns every variable
 * shares, and Daily and direct field assignments add the extras. SeedDemoHost opens the root
 * schema and seeds the collector. Then, for each facility, it names the facility in the root and
 * seeds its variables in the facility's own schema. The first failure stops the seeding, and its
 * error becomes the message.
 */
#include "tools/demo_data/demo_plant.h"

#include "foundation/db/connection.h"

namespace qor::demo {
namespace {

// One variable of the demo with the usual columns; the optional ones are set where used.
SeedVariable Var(int32_t varid, const QString& name, const QString& type, const QString& tag, const QString& statistic,
                 const QString& units, int decimals) {
  SeedVariable v;
  v.varid = varid;
  // varnum is simply set to varid for every demo variable.
  v.varnum = varid;
  v.name = name;
  v.vartype = type;
  v.units = units;
  v.decplaces = decimals;
  v.scadatag = tag;
  v.statistic = statistic;
  // 1.0 leaves readings unscaled; only the gallons variable below changes it.
  v.scalefactor = 1.0;
  v.approval = 1;
  // Every variable points at kDemoCollectorId, the same id DemoCollector uses, so the report's
  // filter on the collector finds them all.
  v.interfaceId = kDemoCollectorId;
  return v;
}

// Takes and returns a copy, so it can wrap a Var call inline inside a list.
SeedVariable Daily(SeedVariable v) {
  v.interfacetype = QStringLiteral("SAME");  // the day's own window, midnight to midnight
  return v;
}

}  // namespace

QString EmbeddedConnectionString(const QString& hostFolder, const QString& schema) {
  // Folder and schema are inserted as they stand; the schema is QORROOT or a facility id, as
  // SeedDemoHost and the report pass it.
  return QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=%2;").arg(hostFolder, schema);
}

SeedCollector DemoCollector() {
  SeedCollector c;
  c.interfaceId = kDemoCollectorId;
  c.name = QStringLiteral("M52904 Feed Area");
  c.description = QStringLiteral("FactoryTalk SE datalog of the feed area");
  c.enabled = true;
  c.auditUser = QStringLiteral("DEMO");
  c.luVersion = QStringLiteral("1.0.1");
  return c;
}

QList<SeedFacility> DemoFacilities() {
  SeedFacility north;
  north.id = QStringLiteral("PLANT1");
  north.name = QStringLiteral("North Plant");
  // One tag can feed several variables with different statistics: LT101 gives the average, the
  // peak and the low.
  north.variables = {
      Var(101, QStringLiteral("Tank 1 level"), QStringLiteral("H"), QStringLiteral("FloatTable.LT101"),
          QStringLiteral("AVERAGE"), QStringLiteral("%"), 2),
      Var(102, QStringLiteral("Tank 1 level peak"), QStringLiteral("4"), QStringLiteral("FloatTable.LT101"),
          QStringLiteral("MAXIMUM"), QStringLiteral("%"), 2),
      Var(103, QStringLiteral("Feed flow"), QStringLiteral("F"), QStringLiteral("FloatTable.FIT101"),
          QStringLiteral("AVERAGE"), QStringLiteral("m3/h"), 1),
      Var(104, QStringLiteral("Feed volume"), QStringLiteral("H"), QStringLiteral("FloatTable.FQ101"),
          QStringLiteral("DIFF"), QStringLiteral("m3"), 0),
      Var(105, QStringLiteral("Feed temperature"), QStringLiteral("1"), QStringLiteral("FloatTable.TT101"),
          QStringLiteral("AVERAGE"), QStringLiteral("C"), 2),
      Var(106, QStringLiteral("Pump running samples"), QStringLiteral("N"), QStringLiteral("FloatTable.P101_RUN"),
          QStringLiteral("TIMEGT(0.5)"), QString(), 0),
      Var(107, QStringLiteral("Product grade"), QStringLiteral("B"), QStringLiteral("StringTable.GRADE"),
          QStringLiteral("LAST"), QString(), 0),
      Daily(Var(108, QStringLiteral("Grade at the day's start"), QStringLiteral("T"), QStringLiteral("StringTable.GRADE"),
                QStringLiteral("FIRST"), QString(), 0)),
      Var(109, QStringLiteral("Tank 1 level low"), QStringLiteral("4"), QStringLiteral("FloatTable.LT101"),
          QStringLiteral("MINIMUM"), QStringLiteral("%"), 2),
      Var(110, QStringLiteral("Feed flow samples"), QStringLiteral("H"), QStringLiteral("FloatTable.FIT101"),
          QStringLiteral("COUNT"), QString(), 0),
      Daily(Var(111, QStringLiteral("Feed temperature swing"), QStringLiteral("P"), QStringLiteral("FloatTable.TT101"),
                QStringLiteral("RANGE"), QStringLiteral("C"), 2)),
  };

  SeedFacility south;
  south.id = QStringLiteral("PLANT2");
  south.name = QStringLiteral("South Plant");
  SeedVariable whileRunning = Var(201, QStringLiteral("Feed flow while running"), QStringLiteral("3"),
                                  QStringLiteral("FloatTable.FIT101"), QStringLiteral("AVERAGE"), QStringLiteral("m3/h"), 1);
  // The filter columns pair a tag, an operator and a value: here the pump run tag above 0.5, the
  // same threshold variable 106 counts with TIMEGT(0.5).
  whileRunning.filtertag = QStringLiteral("FloatTable.P101_RUN");
  whileRunning.filterop = QStringLiteral(">");
  whileRunning.filterval = 0.5;
  SeedVariable inventory = Daily(Var(202, QStringLiteral("Tank 1 drain inventory"), QStringLiteral("P"),
                                     QStringLiteral("FloatTable.LT101"), QStringLiteral("INVENTORY"), QStringLiteral("%"), 1));
  // A deadband of 0.25 in the variable's units, which are % here.
  inventory.deadband = 0.25;
  SeedVariable inRange = Var(203, QStringLiteral("Feed flow in range"), QStringLiteral("5"),
                             QStringLiteral("FloatTable.FIT101"), QStringLiteral("AVERAGE"), QStringLiteral("m3/h"), 1);
  // Limits in the flow's own units, m3/h: the range 100..140.
  inRange.lowrange = 100.0;
  inRange.highrange = 140.0;
  SeedVariable gallons = Var(204, QStringLiteral("Feed flow US"), QStringLiteral("H"), QStringLiteral("FloatTable.FIT101"),
                             QStringLiteral("AVERAGE"), QStringLiteral("gpm"), 0);
  // For example, 120 m3/h times 4.40287 gives about 528.3.
  gallons.scalefactor = 4.40287;  // m3/h to US gallons a minute
  south.variables = {whileRunning, inventory, inRange, gallons,
                     Daily(Var(205, QStringLiteral("Daily mean temperature"), QStringLiteral("P"),
                               QStringLiteral("FloatTable.TT101"), QStringLiteral("AVERAGE"), QStringLiteral("C"), 2)),
                     Var(206, QStringLiteral("Feed flow sum of samples"), QStringLiteral("H"),
                         QStringLiteral("FloatTable.FIT101"), QStringLiteral("TOTAL"), QStringLiteral("m3/h"), 0),
                     Var(207, QStringLiteral("Tank 1 samples below 20 %"), QStringLiteral("H"),
                         QStringLiteral("FloatTable.LT101"), QStringLiteral("TIMELT(20)"), QString(), 0),
                     Var(208, QStringLiteral("Pump stopped samples"), QStringLiteral("H"),
                         QStringLiteral("FloatTable.P101_RUN"), QStringLiteral("TIMEEQ(0)"), QString(), 0),
                     Daily(Var(209, QStringLiteral("Time of the warmest sample"), QStringLiteral("T"),
                               QStringLiteral("FloatTable.TT101"), QStringLiteral("MAXTIME"), QString(), 0)),
                     Daily(Var(210, QStringLiteral("Time of the lowest level"), QStringLiteral("T"),
                               QStringLiteral("FloatTable.LT101"), QStringLiteral("MINTIME"), QString(), 0))};
  // Facilities are seeded in this order, north first.
  return {north, south};
}

bool SeedDemoHost(const QString& hostFolder, QString* error) {
  db::DbError dbError;
  db::Connection root(EmbeddedConnectionString(hostFolder, QStringLiteral("QORROOT")));
  // A failed open short-circuits the collector seed and leaves dbError unset.
  bool ok = root.open() && ImportHostSeed::SeedCollector(root, DemoCollector(), &dbError);
  for (const SeedFacility& f : DemoFacilities()) {
    // Checked first, so a failed root or collector seed skips every facility, and a failed
    // facility skips the ones after it.
    if (!ok) break;
    db::Connection facility(EmbeddedConnectionString(hostFolder, f.id));
    // The name goes into the root schema before the facility's own connection is opened; && stops
    // at the first failure.
    ok = ImportHostSeed::NameFacility(root, f, &dbError) && facility.open() &&
         ImportHostSeed::SeedFacility(facility, f, &dbError);
    // A failed open sets no dbError, so the facility connection's own error is taken instead.
    if (!ok && !dbError.isSet()) dbError = facility.lastError();
  }
  // The root connection's error covers the case where root.open() failed before any seeding.
  if (!ok) *error = (dbError.isSet() ? dbError : root.lastError()).text();
  return ok;
}

}  // namespace qor::demo
