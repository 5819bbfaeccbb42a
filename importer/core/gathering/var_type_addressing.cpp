/*
 * Bundles the host's type-code functions into a VarTypeAddressing for the facility writer. The
 * int16 slot count is widened to int32, and nullopt is passed through as nullopt.
 */
#include "importer/core/gathering/var_type_addressing.h"

#include "common/var_type_functions.h"

namespace qor {

VarTypeAddressing HostVarTypeAddressing() {
  VarTypeAddressing a;
  a.isDaily = [](const QString& code) { return IsDailyType(code); };
  a.intervalsInDay = [](const QString& code) -> std::optional<int32_t> {
    const std::optional<int16_t> n = VarIntervalsInDay(code);
    if (!n) return std::nullopt;
    return *n;
  };
  a.slotStart = [](const DateTime& date, const QString& code) { return VarSlotStart(date, code); };
  return a;
}

}  // namespace qor
