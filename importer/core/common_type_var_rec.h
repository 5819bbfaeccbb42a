#pragma once
// CommonTypeVarRec: one host variable's import settings (source tag, statistic, filter, scale,
// decimals, time window), built from its row of the facility's Vardesc table. Setters take the
// raw column value, getters return the converted value:
//   gDecPlaces     decplaces; 5 when not a whole number (null); 9999 means no rounding
//   gDataApproval  SOURCE_CNN_APPROVAL when numeric, else 0
//   gScadaTag      scadatag trimmed (empty: the variable is not read); gScadaStat upper case
//   gScadaFactor   scalefactor; 1.0 when 0, null or not numeric
//   gFilterValue   FILTERVAL; 0 when not numeric
//   gHighRangeFilter, gLowRangeFilter, gDeadBand: the column values unchanged (may be null)
//   gInterfaceType 0 when INTERFACETYPE (trimmed, any case) is "SAME", else 1
//   gStartTimeMinutes / gStopTimeMinutes: the slot's source window, from STARTTIME / STOPTIME
//     (L = the interval length in minutes of the type code's class):
//     start = minutes of the value since the zero date when that is <= L, else 0 (not a date: 0);
//     stop  = min(minutes (+1 for the daily class), L), +1440 for the daily class with interface
//     type 1; not a date: L. A class without a storable interval length (second) gives 0 and 0.
//     A STARTTIME or STOPTIME that holds something other than a date is noted in dateWarnings(),
//     so the reader can say that the window fell back to the whole interval.
// VarType and InterfaceType must be set before StartTime and StopTime, whose conversions depend
// on them; FromVardescRow does it in that order.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace qor {

// The Vardesc columns a record is built from, as the database returned them.
struct VardescRow {
  QVariant varid, varnum, name, vartype, units, decplaces, description, scadatag, statistic, scalefactor,
      SOURCE_CNN_APPROVAL, DEADBAND, FILTERTAG, FILTEROP, FILTERVAL, HIGHRANGE, INTERFACETYPE, LOWRANGE, STARTTIME,
      STOPTIME;

  // The column names in select-list order.
  static const QStringList& ColumnNames();
  // Picks the columns from a name -> value map; names are matched in any case, absent ones are null.
  static VardescRow FromColumns(const QVariantMap& columns);
};

class CommonTypeVarRec {
 public:
  static constexpr int16_t kNoRounding = 9999;
  static constexpr int16_t kDefaultDecPlaces = 5;

  // Builds the record of one row of the facility. nullopt when the row's varid is not a whole
  // number; *errorLine (when given) then holds the level-0 line that says so.
  static std::optional<CommonTypeVarRec> FromVardescRow(const QString& facilityId, const VardescRow& row,
                                                        QString* errorLine = nullptr);
  // "Error in Sub ExpandVaridToRecord(VarId = <id>): Error <number>  <description>"
  static QString ExpandErrorLine(const QString& variableId, int number, const QString& description);

  // Setters (raw column values).
  bool id(const QVariant& value);  // false, and no change, when not a whole 32-bit number
  void Number(const QVariant& value);
  void facilID(const QString& value) { facilID_ = value; }
  void Name(const QVariant& value);
  void Units(const QVariant& value);
  void Desc(const QVariant& value);
  void VarType(const QVariant& value);
  void DecPlaces(const QVariant& value);
  void DataApproval(const QVariant& value);
  void ScadaTag(const QVariant& value);
  void ScadaStat(const QVariant& value);
  void ScadaFactor(const QVariant& value);
  void FilterTag(const QVariant& value);
  void FilterOperand(const QVariant& value);
  void FilterValue(const QVariant& value);
  void HighRangeFilter(const QVariant& value) { highRange_ = value; }
  void LowRangeFilter(const QVariant& value) { lowRange_ = value; }
  void DeadBand(const QVariant& value) { deadBand_ = value; }
  void InterfaceType(const QVariant& value);
  void StartTime(const QVariant& value);
  void StopTime(const QVariant& value);

  // Getters (converted values).
  int32_t gID() const { return id_; }
  int32_t gNumber() const { return number_; }
  QString gFacilID() const { return facilID_; }
  QString gName() const { return name_; }
  QString gUnits() const { return units_; }
  QString gDesc() const { return desc_; }
  QString gVarType() const { return varType_; }
  int16_t gDecPlaces() const { return decPlaces_; }
  int32_t gDataApproval() const { return dataApproval_; }
  QString gScadaTag() const { return scadaTag_; }
  QString gScadaStat() const { return scadaStat_; }
  double gScadaFactor() const { return scadaFactor_; }
  QString gFilterTag() const { return filterTag_; }
  QString gFilterOperand() const { return filterOperand_; }
  double gFilterValue() const { return filterValue_; }
  QVariant gHighRangeFilter() const { return highRange_; }
  QVariant gLowRangeFilter() const { return lowRange_; }
  QVariant gDeadBand() const { return deadBand_; }
  int32_t gInterfaceType() const { return interfaceType_; }
  int32_t gStartTimeMinutes() const { return startMinutes_; }
  int32_t gStopTimeMinutes() const { return stopMinutes_; }

  // The interval length L of the type code's class in minutes; nullopt for the second class.
  std::optional<int32_t> IntervalMinutes() const;
  // One interval per day (daily codes and codes in no set).
  bool IsDailyClass() const;
  // One level-0 line per window column whose text is not a date, naming the variable.
  const QStringList& dateWarnings() const { return dateWarnings_; }

 private:
  void NoteUnreadableDate(const char* column, const QVariant& value, const char* fallback);

  int32_t id_ = 0;
  int32_t number_ = 0;
  QString facilID_;
  QString name_;
  QString units_;
  QString desc_;
  QString varType_;
  int16_t decPlaces_ = kDefaultDecPlaces;
  int32_t dataApproval_ = 0;
  QString scadaTag_;
  QString scadaStat_;
  double scadaFactor_ = 1.0;
  QString filterTag_;
  QString filterOperand_;
  double filterValue_ = 0.0;
  QVariant highRange_;
  QVariant lowRange_;
  QVariant deadBand_;
  int32_t interfaceType_ = 1;
  int32_t startMinutes_ = 0;
  int32_t stopMinutes_ = 0;
  QStringList dateWarnings_;
};

}  // namespace qor
