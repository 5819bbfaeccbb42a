#pragma once
// A sample's value in one double, the way the parsed files and the value list keep it: a number,
// the missing value (the plain quiet NaN), or a text. A text is a NaN carrying a tag and the
// text's number in a table its holder keeps beside the values, so the numeric paths stay one
// double wide and treat a text like the missing value unless they ask. Parsing never yields a
// NaN and nothing computes with these cells (they are only copied), so the payload survives.
#include <bit>
#include <cstdint>

namespace qor::text_cell {

inline constexpr uint64_t kTag = 0x7FF9'0000'0000'0000ull;  // a quiet NaN with bit 48 set
inline constexpr uint64_t kTagMask = 0xFFFF'0000'0000'0000ull;

inline double make(uint32_t index) { return std::bit_cast<double>(kTag | index); }
inline bool isText(double cell) { return (std::bit_cast<uint64_t>(cell) & kTagMask) == kTag; }
inline uint32_t indexOf(double cell) { return static_cast<uint32_t>(std::bit_cast<uint64_t>(cell)); }

}  // namespace qor::text_cell
