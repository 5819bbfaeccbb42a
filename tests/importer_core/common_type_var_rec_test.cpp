/*
 * Checks how a variable description row, whose columns arrive as loosely typed QVariant values,
 * becomes a variable record with typed getters. FromVardescRow takes a facility id and the row,
 * and returns no record when the varid is unusable; it can also write an error line through an
 * optional out pointer. Numeric columns fall back to fixed defaults when they are null,
 * non-numeric or out of range, and texts are trimmed or upper-cased. Start and stop columns become
 * minute counts whose meaning depends on the type code and interface type, and warnings are
 * collected for date texts that cannot be read. Rows can also be built from a column map matched
 * by name in any case.
 */
#include "importer/core/common_type_var_rec.h"

#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace qor {
namespace {

// Only id 7, number 1007 and the type code are set; every other column stays null, so each test
// sets just what it checks.
VardescRow Row(const char* vartype) {
  VardescRow r;
  r.varid = 7;
  r.varnum = 1007;
  r.vartype = QString::fromLatin1(vartype);
  return r;
}

// Records a failure if no record is built but still returns a default record, so the calling test
// goes on and reports its own mismatches.
CommonTypeVarRec Build(const VardescRow& row) {
  auto rec = CommonTypeVarRec::FromVardescRow("PLANT1", row);
  EXPECT_TRUE(rec.has_value());
  return rec.value_or(CommonTypeVarRec());
}

// The defaults seen below are 5 decimal places, approval 0, factor 1, filter value 0 and interface
// type 1. Only "same", in any case and with blanks around it, gives interface type 0, and a factor
// of 0 becomes 1. Halves round to even, so 2.5 gives 2 and 3.5 gives 4. 70000, beyond a 16-bit
// decimal count, and 1e12, beyond a 32-bit approval, fall back to the defaults.
TEST(CommonTypeVarRecTest, ColumnConversionsAndTheirDefaults) {
  struct Case {
    const char* what;
    QVariant decplaces, approval, scalefactor, filterval, interfacetype;
    int16_t decPlaces;
    int32_t dataApproval;
    double factor, filterValue;
    int32_t interfaceType;
  } cases[] = {
      {"all null", {}, {}, {}, {}, {}, 5, 0, 1.0, 0.0, 1},
      {"numbers", 2, 3, 2.5, 7.25, QString("same"), 2, 3, 2.5, 7.25, 0},
      {"numeric text", "3", " 4 ", "0.001", "-1.5", QString("  SaMe "), 3, 4, 0.001, -1.5, 0},
      {"factor zero", 9999, 1, 0.0, 0, QString("OTHER"), 9999, 1, 1.0, 0.0, 1},
      {"not numeric", "x", "high", "abc", "n/a", QString("DIFF"), 5, 0, 1.0, 0.0, 1},
      {"rounded half to even", 2.5, 3.5, 1, 0, QString(), 2, 4, 1.0, 0.0, 1},
      {"out of range", 70000, 1e12, 1, 0, QString(), 5, 0, 1.0, 0.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VardescRow row = Row("H");
    row.decplaces = c.decplaces;
    row.SOURCE_CNN_APPROVAL = c.approval;
    row.scalefactor = c.scalefactor;
    row.FILTERVAL = c.filterval;
    row.INTERFACETYPE = c.interfacetype;
    const CommonTypeVarRec rec = Build(row);
    EXPECT_EQ(rec.gDecPlaces(), c.decPlaces);
    EXPECT_EQ(rec.gDataApproval(), c.dataApproval);
    EXPECT_DOUBLE_EQ(rec.gScadaFactor(), c.factor);
    EXPECT_DOUBLE_EQ(rec.gFilterValue(), c.filterValue);
    EXPECT_EQ(rec.gInterfaceType(), c.interfaceType);
  }
}

// Scada tag, filter tag and filter operand are trimmed, the statistic is upper-cased, and name and
// description pass as given. A null units column reads as empty text, and the high, low and
// deadband columns keep their original QVariant, so "0.5" stays text.
TEST(CommonTypeVarRecTest, TextsAreTrimmedOrUpperCasedAndRangeValuesPassUnchanged) {
  VardescRow row = Row("B");
  row.name = "Flow In";
  row.units = QVariant();
  row.description = "main flow";
  row.scadatag = "  [FloatTable].FIC101  ";
  row.statistic = "avg";
  row.FILTERTAG = " RUN ";
  row.FILTEROP = " > ";
  row.HIGHRANGE = 100;
  row.LOWRANGE = QVariant();
  row.DEADBAND = "0.5";
  const CommonTypeVarRec rec = Build(row);
  EXPECT_EQ(rec.gID(), 7);
  EXPECT_EQ(rec.gNumber(), 1007);
  EXPECT_EQ(rec.gFacilID(), "PLANT1");
  EXPECT_EQ(rec.gName(), "Flow In");
  EXPECT_EQ(rec.gUnits(), "");
  EXPECT_EQ(rec.gDesc(), "main flow");
  EXPECT_EQ(rec.gVarType(), "B");
  EXPECT_EQ(rec.gScadaTag(), "[FloatTable].FIC101");
  EXPECT_EQ(rec.gScadaStat(), "AVG");
  EXPECT_EQ(rec.gFilterTag(), "RUN");
  EXPECT_EQ(rec.gFilterOperand(), ">");
  EXPECT_EQ(rec.gHighRangeFilter(), QVariant(100));
  EXPECT_TRUE(rec.gLowRangeFilter().isNull());
  EXPECT_EQ(rec.gDeadBand(), QVariant("0.5"));
}

// A daily stop adds one minute to the stop time, plus a whole day for interface type OTHER: 23:59
// gives 1440 or 2880, 06:00 gives 361 or 1801, and no stop gives 1440. Hourly values above 60 fall
// back, so a start of 01:30 becomes 0 and a stop of 02:00 becomes 60, and no minute is added
// (00:45 gives 45). Unreadable texts give 0 and the interval length, which is 15 for F. A date on
// 1899-12-30 reads as a time of day, while any other full date falls back.
TEST(CommonTypeVarRecTest, StartAndStopMinutesByClassAndInterfaceType) {
  const QVariant none;
  struct Case {
    const char* vartype;
    const char* interfaceType;
    QVariant start, stop;
    int32_t startMinutes, stopMinutes;
  } cases[] = {
      {"P", "SAME", QTime(0, 0), QTime(23, 59), 0, 1440},
      {"P", "OTHER", QTime(0, 0), QTime(23, 59), 0, 2880},
      {"P", "SAME", none, none, 0, 1440},
      {"P", "OTHER", none, QTime(6, 0), 0, 1801},
      {"P", "SAME", QTime(6, 0), QTime(6, 0), 360, 361},
      {"H", "SAME", QTime(0, 5), none, 5, 60},
      {"H", "SAME", QTime(1, 30), QTime(0, 45), 0, 45},
      {"H", "OTHER", "00:05", "2:00", 5, 60},  // text times; the hourly stop is capped at L
      {"F", "SAME", none, QTime(0, 10), 0, 10},
      {"F", "SAME", "not a time", "late", 0, 15},
      {"1", "SAME", QTime(0, 1), QTime(0, 1), 1, 1},
      // A full date counts its minutes from the zero date: far above L.
      {"H", "SAME", QDateTime(QDate(2026, 1, 1), QTime(0, 5)), QDateTime(QDate(2026, 1, 1), QTime(0, 5)), 0, 60},
      {"P", "SAME", "1899-12-30 06:00:00", "1899-12-30 06:00:00", 360, 361},
      // The second class has no storable interval length.
      {"9", "SAME", QTime(0, 0, 30), QTime(0, 0, 40), 0, 0},
  };
  for (const auto& c : cases) {
    // The trace names the type code, interface type and start value, since several cases share a
    // type code.
    SCOPED_TRACE(testing::Message() << c.vartype << " " << c.interfaceType << " " << c.start.toString().toStdString());
    VardescRow row = Row(c.vartype);
    row.INTERFACETYPE = QString::fromLatin1(c.interfaceType);
    row.STARTTIME = c.start;
    row.STOPTIME = c.stop;
    const CommonTypeVarRec rec = Build(row);
    EXPECT_EQ(rec.gStartTimeMinutes(), c.startMinutes);
    EXPECT_EQ(rec.gStopTimeMinutes(), c.stopMinutes);
  }
}

// Window columns stored as text by other clients of the host: every usual shape is read, and a
// text that is not a date leaves a line quoting it instead of silently widening the window.
TEST(CommonTypeVarRecTest, WindowTextsInHostShapesAndUnreadableOnesNamed) {
  struct Case {
    const char* vartype;
    const char* start;
    const char* stop;
    int32_t startMinutes, stopMinutes;
    QStringList warnings;
  } cases[] = {
      {"P", "12/30/1899 6:00:00 AM", "12/30/1899 6:00:00 PM", 360, 1081, {}},
      {"P", "30-Dec-1899 06:00:00", "Dec 30 1899 6:00PM", 360, 1081, {}},
      {"F", "1899-12-30T00:05:00", "12/30/1899 12:10:00 AM", 5, 10, {}},
      {"F", "five past", "  ", 0, 15,
       {"WARNING : STARTTIME 'five past' of variable V7 (#1007) in facility PLANT1 is not a date; its slots are read "
        "from the start of their interval."}},
      {"P", "", "31/12/1899 06:00", 0, 1440,
       {"WARNING : STOPTIME '31/12/1899 06:00' of variable V7 (#1007) in facility PLANT1 is not a date; its slots "
        "are read to the end of their interval."}},
  };
  // The accepted shapes include month/day with AM/PM, day-monthname, monthname-day and ISO with T;
  // "6:00:00 PM" gives 18*60+1 = 1081 for a daily stop. The day-first "31/12/1899 06:00" is not
  // read, so the stop falls back to 1440 and a warning quotes it. Empty or blank texts fall back
  // without a warning.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vartype << " " << c.start << " / " << c.stop);
    VardescRow row = Row(c.vartype);
    row.name = "V7";
    row.INTERFACETYPE = "SAME";
    row.STARTTIME = QString::fromLatin1(c.start);
    row.STOPTIME = QString::fromLatin1(c.stop);
    const CommonTypeVarRec rec = Build(row);
    EXPECT_EQ(rec.gStartTimeMinutes(), c.startMinutes);
    EXPECT_EQ(rec.gStopTimeMinutes(), c.stopMinutes);
    // dateWarnings holds one line per unreadable column, naming the variable, its number and the
    // facility.
    EXPECT_EQ(rec.dateWarnings(), c.warnings);
  }
}

// A null varid writes an "Invalid use of Null" line, and a text with trailing letters writes a
// "Type mismatch" line; a fractional varid also gives no record. The numeric text "12" is
// accepted, and a null varnum becomes 0 instead of refusing the row.
TEST(CommonTypeVarRecTest, RowWithoutAUsableVaridGivesNoRecordAndAnErrorLine) {
  VardescRow row = Row("H");
  row.varid = QVariant();
  QString line;
  // When the third argument is given, it receives the error line.
  EXPECT_FALSE(CommonTypeVarRec::FromVardescRow("F", row, &line).has_value());
  EXPECT_EQ(line, "Error in Sub ExpandVaridToRecord(VarId = ): Error 94  Invalid use of Null");
  row.varid = "12x";
  EXPECT_FALSE(CommonTypeVarRec::FromVardescRow("F", row, &line).has_value());
  EXPECT_EQ(line, "Error in Sub ExpandVaridToRecord(VarId = 12x): Error 13  Type mismatch");
  row.varid = 12.5;
  EXPECT_FALSE(CommonTypeVarRec::FromVardescRow("F", row).has_value());
  row.varnum = QVariant();  // a missing number is not worth losing the variable over
  row.varid = "12";
  auto rec = CommonTypeVarRec::FromVardescRow("F", row);
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->gID(), 12);
  EXPECT_EQ(rec->gNumber(), 0);
}

// FromColumns matches VARID, VarType, stoptime and ScaleFactor to the row's fields regardless of
// case. Columns missing from the map stay null, and the row lists 20 column names.
TEST(CommonTypeVarRecTest, ColumnsArePickedByNameInAnyCase) {
  QVariantMap columns;
  columns.insert("VARID", 3);
  columns.insert("VarType", "F");
  columns.insert("stoptime", QTime(0, 10));
  columns.insert("ScaleFactor", 2);
  const VardescRow row = VardescRow::FromColumns(columns);
  EXPECT_EQ(row.varid, QVariant(3));
  EXPECT_EQ(row.vartype, QVariant("F"));
  EXPECT_EQ(row.scalefactor, QVariant(2));
  EXPECT_TRUE(row.STARTTIME.isNull());
  EXPECT_EQ(VardescRow::ColumnNames().size(), 20);
  const CommonTypeVarRec rec = Build(row);
  EXPECT_EQ(rec.gStopTimeMinutes(), 10);
  EXPECT_EQ(rec.gScadaFactor(), 2.0);
}

}  // namespace
}  // namespace qor
