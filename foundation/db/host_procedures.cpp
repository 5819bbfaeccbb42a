/*
 * Holds the fixed parameter lists of the host procedures and turns a slot suffix into its
 * sub-daily table name. Each list is a function-local static, built on the first call and returned
 * by reference, and ProcedureCall::prepare copies it. A list's order is its binding order, so an
 * entry may move only together with the procedures' own parameter order. The in and out helpers
 * only set the direction and an optional text size.
 */
#include "foundation/db/host_procedures.h"

namespace qor::db::host {
namespace {

// size stays 0 for numbers and dates; for Text and WText it is the most characters, such as 255
// for textvalue_4.
ProcedureParam in(const char* name, ParamType type, int size = 0) {
  return {QString::fromLatin1(name), type, ParamDirection::In, size};
}
ProcedureParam out(const char* name, ParamType type, int size = 0) {
  return {QString::fromLatin1(name), type, ParamDirection::Out, size};
}

}  // namespace

// 12 entries: the inputs sit at positions 0, 1, 8 and 9 and every other position is an output, so
// the slot bounds come after the outputs they qualify.
const std::vector<ProcedureParam>& seekSlotParameters() {
  static const std::vector<ProcedureParam> params{
      in("datestamp_1", ParamType::Date),        in("varid_2", ParamType::Int),
      out("curvalue_3", ParamType::Double),      out("textvalue_4", ParamType::WText, 255),
      out("varid_5", ParamType::Int),            out("audituser", ParamType::Text, 50),
      out("audittimestamp", ParamType::Date),    out("datestamp_out", ParamType::Date),
      in("slotstarttime", ParamType::Date),      in("slotendtime", ParamType::Date),
      out("status", ParamType::Int),             out("forced", ParamType::Int)};
  return params;
}

// Only inputs: 8 entries, the slot bounds at positions 5 and 6 and status last.
const std::vector<ProcedureParam>& writeSlotParameters() {
  static const std::vector<ProcedureParam> params{
      in("date", ParamType::Date),          in("varid", ParamType::Int),
      in("value", ParamType::Double),       in("textvalue", ParamType::WText, 255),
      in("audituser", ParamType::Text, 50), in("slotstarttime", ParamType::Date),
      in("slotendtime", ParamType::Date),   in("status", ParamType::Int)};
  return params;
}

// 9 entries; unlike the slot seek, forced comes before status here.
const std::vector<ProcedureParam>& seekDayParameters() {
  static const std::vector<ProcedureParam> params{
      in("datestamp_1", ParamType::Date),     in("varid_2", ParamType::Int),
      out("curvalue_3", ParamType::Double),   out("textvalue_4", ParamType::WText, 255),
      out("varid_5", ParamType::Int),         out("audituser", ParamType::Text, 50),
      out("audittimestamp", ParamType::Date), out("forced", ParamType::Int),
      out("status", ParamType::Int)};
  return params;
}

const std::vector<ProcedureParam>& writeDayParameters() {
  static const std::vector<ProcedureParam> params{
      in("date", ParamType::Date),          in("varid", ParamType::Int),
      in("value", ParamType::Double),       in("textvalue", ParamType::WText, 255),
      in("audituser", ParamType::Text, 50), in("status", ParamType::Int)};
  return params;
}

const std::vector<ProcedureParam>& serverTimeParameters() {
  static const std::vector<ProcedureParam> params{out("date_out", ParamType::Date)};
  return params;
}

// Upper-casing first means "f" and "F" both give "DATADDF".
QString slotTable(const QString& suffix) {
  const QString s = suffix.toUpper();
  // Exactly one character found in kSlotSuffixes is accepted; "", "HX" or any other character
  // return an empty string.
  if (s.size() != 1 || !QString::fromLatin1(kSlotSuffixes).contains(s)) return {};
  return QStringLiteral("DATADD") + s;
}

}  // namespace qor::db::host
