#pragma once
// Readable test output for source values (gtest finds PrintTo by argument-dependent lookup).
#include <ostream>

#include "importer/source/stats/source_value.h"

namespace qor {

inline void PrintTo(const SourceValue& v, std::ostream* os) {
  static const char* kKinds[] = {"missing", "empty", "number ", "text "};
  *os << kKinds[static_cast<int>(v.kind())] << v.toText().toStdString();
}

}  // namespace qor

#include <QString>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
