#pragma once
// RoundToDecimals: rounds half away from zero to `places` decimals (negative places round to
// tens, hundreds, ...), deciding in decimal arithmetic so that binary representation noise never
// decides a rounding: the value is taken at 15 significant digits (what a double reliably holds),
// so 2.675 to 2 places gives 2.68, 1.005 gives 1.01, -0.125 gives -0.13 and 2.5 to 0 places
// gives 3. The result is the double nearest to the rounded decimal (1.15, not 115 * 0.01 =
// 1.1500000000000001); zero comes back as +0. NaN, infinities and a result that does not fit a
// double give the value unchanged.
#include <cstdint>

namespace qor {

double RoundToDecimals(double value, int16_t places);

}  // namespace qor
