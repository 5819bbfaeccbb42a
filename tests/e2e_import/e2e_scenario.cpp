/*
 * Builds the seed plant of the end-to-end tests: one collector and two facilities whose variables
 * cover many resolutions, statistics and options. Var fills the fields common to every variable,
 * and each Plant function then adjusts a few of them to create the special cases. StoringVariables
 * filters a facility's variables down to those expected to produce stored rows, so tests can
 * compare counts against it.
 */
#include "tests/e2e_import/e2e_scenario.h"

#include "tests/e2e_import/e2e_signals.h"

namespace qor::e2e {

namespace {

// varnum is always varid + 1000. An empty tag yields a null scadatag instead of a bare node
// prefix. Decimal places and scale are QVariants with defaults of 2 and 1.0. Every variable gets
// approval 2 and this collector's interface unless the caller changes it afterwards.
SeedVariable Var(int32_t id, const char* name, const char* type, const QString& tag, const char* stat,
                 QVariant decplaces = 2, QVariant scale = 1.0) {
  SeedVariable v;
  v.varid = id;
  v.varnum = id + 1000;
  v.name = QString::fromLatin1(name);
  v.vartype = QString::fromLatin1(type);
  v.units = QStringLiteral("u");
  v.decplaces = std::move(decplaces);
  v.scadatag = tag.isEmpty() ? QString() : SourceTag(tag);
  v.statistic = QString::fromLatin1(stat);
  v.scalefactor = std::move(scale);
  v.approval = 2;
  v.interfacetype = QStringLiteral("SAME");
  v.interfaceId = kInterfaceId;
  return v;
}

}  // namespace

SeedCollector Collector() {
  SeedCollector c;
  c.interfaceId = kInterfaceId;
  c.name = QStringLiteral("LINE1_COLLECTOR");
  c.description = QStringLiteral("Line 1 FactoryTalk SE");
  c.overrideAuditUser = kWriteAsUser;
  c.auditUser = QStringLiteral("ADMIN");
  c.auditTimestamp = DateTime::of(2026, 1, 5, 8, 30, 0);
  c.timeZoneId = 5;
  c.luVersion = QStringLiteral("1.0.1");
  // Adds one bias row for each year from 2025 to 2027, each holding 240 with its three optional
  // fields left empty.
  for (int year = 2025; year <= 2027; ++year) c.biases << SeedTimezoneBias{year, 240, std::nullopt, std::nullopt, std::nullopt};
  return c;
}

SeedFacility Plant1() {
  SeedFacility f;
  f.id = QStringLiteral("PLANT1");
  f.name = QStringLiteral("Plant One");
  // Only PLANT1 has a lock date. PLANT2 keeps its default.
  f.lockDate = Plant1LockDate();
  f.variables << Var(201, "P1 flow hourly average", "H", kFlow, "AVERAGE", 3)
              << Var(202, "P1 flow daily average", "P", kFlow, "AVERAGE", 3);
  return f;
}

SeedFacility Plant2() {
  SeedFacility f;
  f.id = QStringLiteral("PLANT2");
  f.name = QStringLiteral("Plant Two");
  f.variables << Var(101, "Flow daily average", "P", kFlow, "AVERAGE", 3, 2.0)
              << Var(102, "Level 4-hour maximum", "4", kLevel, "MAXIMUM", 1)
              << Var(103, "Flow hourly total", "H", kFlow, "TOTAL", 2, 0.5)
              << Var(104, "Counter 30-minute difference", "3", kCounter, "DIFF", 0);
  SeedVariable temp = Var(105, "Temperature 15-minute maximum in range", "F", kTemp, "MAXIMUM", 9999);
  // The range limits, filter, filter value and deadband are set after Var, since Var does not take
  // them.
  temp.lowrange = 0.0;
  temp.highrange = 100.0;
  SeedVariable pump = Var(106, "Flow 5-minute average while pumping", "5", kFlow, "AVERAGE", 4);
  pump.filtertag = SourceTag(kPump);
  pump.filterop = QStringLiteral("=");
  pump.filterval = 1.0;
  SeedVariable inventory = Var(108, "Level daily inventory", "P", kLevel, "INVENTORY", 1);
  inventory.deadband = 10.0;
  // Variable ids 109 to 122 each come from a plain Var call and differ only in tag, resolution
  // code and statistic.
  f.variables << temp << pump << Var(107, "Level 1-minute last", "1", kLevel, "LAST", 2) << inventory
              << Var(109, "Batch daily first", "T", kBatch, "FIRST")
              << Var(110, "Batch hourly last", "B", kBatch, "LAST")
              << Var(111, "Flow hourly samples above 40", "H", kFlow, "TIMEGT(40)", 0)
              << Var(kApprovedVar, "Flow hourly average, approved rows", "H", kFlow, "AVERAGE", 2)
              << Var(kSecondVar, "Flow per second", "9", kFlow, "AVERAGE")
              << Var(kMedianVar, "Flow hourly median", "H", kFlow, "MEDIAN")
              << Var(115, "Grade hourly first", "B", kGrade, "FIRST")
              << Var(116, "Grade 30-minute last", "Q", kGrade, "LAST")
              << Var(117, "Grade 4-hour count", "E", kGrade, "COUNT")
              << Var(118, "Grade hourly time of maximum", "B", kGrade, "MAXTIME")
              << Var(119, "Grade daily time of minimum", "T", kGrade, "MINTIME")
              << Var(122, "Grade hourly average of its numbers", "H", kGrade, "AVERAGE", 3);
  SeedVariable disabled = Var(120, "Disabled variable", "H", kFlow, "AVERAGE");
  disabled.enabled = false;
  SeedVariable other = Var(121, "Variable of another collector", "H", kFlow, "AVERAGE");
  // Belongs to interface 8, so this collector does not gather it.
  other.interfaceId = kInterfaceId + 1;
  f.variables << disabled << other;
  // Two host rows are stored in advance for kApprovedVar in DATADDH: status 3 at 05:00 and status
  // 2 at 06:00.
  f.values << SeedValue{QStringLiteral("DATADDH"), kApprovedVar, ApprovedAboveStamp(), 999.0, QString(), 3}
           << SeedValue{QStringLiteral("DATADDH"), kApprovedVar, ApprovedEqualStamp(), 888.0, QString(), 2};
  return f;
}

// PLANT1 comes first. Provision creates and seeds the facilities in this order.
QList<SeedFacility> Plant() { return {Plant1(), Plant2()}; }

// For PLANT2 this drops 120 (disabled), 121 (other interface), 113 (kSecondVar) and 114
// (kMedianVar). For PLANT1 it keeps both variables.
QList<SeedVariable> StoringVariables(const SeedFacility& facility) {
  QList<SeedVariable> out;
  for (const SeedVariable& v : facility.variables) {
    if (v.enabled && v.interfaceId == kInterfaceId && v.varid != kSecondVar && v.varid != kMedianVar) out << v;
  }
  return out;
}

}  // namespace qor::e2e
