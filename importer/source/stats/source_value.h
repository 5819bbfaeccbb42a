#pragma once
// SourceValue: one value as the source side hands it around: missing (the null of a setting or
// of a result), empty (a sample without a value), a number, or a text. Samples store what they
// were given; the statistics read them as numbers where the text is numeric (numeric_text.h).
#include <QString>
#include <optional>

#include "common/numeric_text.h"

namespace qor {

class SourceValue {
 public:
  enum class Kind : unsigned char { Missing, Empty, Number, Text };

  SourceValue() = default;  // missing
  SourceValue(double number) : kind_(Kind::Number), number_(number) {}  // NOLINT: a number is a value
  explicit SourceValue(const QString& text) : kind_(Kind::Text), text_(text) {}
  static SourceValue empty() {
    SourceValue v;
    v.kind_ = Kind::Empty;
    return v;
  }
  // An optional number: missing when there is none.
  static SourceValue fromOptional(const std::optional<double>& number) {
    return number ? SourceValue(*number) : SourceValue();
  }

  Kind kind() const { return kind_; }
  bool isMissing() const { return kind_ == Kind::Missing; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isText() const { return kind_ == Kind::Text; }
  // Missing, empty, or the empty text: nothing to count.
  bool isBlank() const { return kind_ == Kind::Missing || kind_ == Kind::Empty || (isText() && text_.isEmpty()); }

  double number() const { return number_; }
  const QString& text() const { return text_; }

  // The value as a number: a number, or non-empty numeric text; nullopt otherwise.
  std::optional<double> toNumber() const {
    if (kind_ == Kind::Number) return number_;
    double v;
    if (kind_ == Kind::Text && parseNumericText(text_, &v)) return v;
    return std::nullopt;
  }
  // The value as text: numbers in their shortest form, missing and empty as "".
  QString toText() const {
    switch (kind_) {
      case Kind::Number: return formatNumber(number_);
      case Kind::Text: return text_;
      default: return QString();
    }
  }

  bool operator==(const SourceValue& other) const {
    if (kind_ != other.kind_) return false;
    if (kind_ == Kind::Number) return number_ == other.number_;
    return kind_ != Kind::Text || text_ == other.text_;
  }

 private:
  Kind kind_ = Kind::Missing;
  double number_ = 0;
  QString text_;
};

}  // namespace qor
