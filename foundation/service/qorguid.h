#pragma once
// Qorguid: fresh globally unique identifiers as text, without braces, in the 8-4-4-4-12
// hexadecimal form with uppercase digits ("3F2504E0-4F89-41D3-9A0C-0305E82C3301").
#include <QString>

namespace qor {

class Qorguid {
 public:
  static QString GetNewGUID();
};

}  // namespace qor
