/*
 * Turns a UTC time into a data file name through a letter pattern, and derives the step between
 * consecutive files from the pattern's last character. fileName and legacyFileName differ only by
 * the "Z" before ".xml", and candidateNames lists them in the order a reader tries them. next
 * depends on period, which looks at the final character alone.
 */
#include "foundation/datafile/file_name_pattern.h"

namespace qor::datafile {
namespace {

QString padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// mid returns fewer characters near the end of the text, so a token that would run past the
// pattern never matches.
bool startsWithLetters(const QString& text, qsizetype at, const char* letters) {
  return text.mid(at, qsizetype(qstrlen(letters))).compare(QLatin1String(letters), Qt::CaseInsensitive) == 0;
}

}  // namespace

DataFileNamePattern::DataFileNamePattern(const QString& pattern) : pattern_(pattern) {}

QString DataFileNamePattern::format(const DateTime& t) const {
  QString out;
  for (qsizetype i = 0; i < pattern_.size();) {
    // At each position the tokens are tried in the order YYYY, MM, DD, HH, NN, and the first match
    // wins. A lone "Y" or "YYY" matches nothing and is copied character by character.
    if (startsWithLetters(pattern_, i, "YYYY")) {
      out += padded(t.year(), 4);
      i += 4;
      continue;
    }
    // -1 marks "no token", since a real field can be 0 (hour and minute start at 0).
    int field = -1;
    if (startsWithLetters(pattern_, i, "MM")) field = t.month();
    else if (startsWithLetters(pattern_, i, "DD")) field = t.day();
    else if (startsWithLetters(pattern_, i, "HH")) field = t.hour();
    else if (startsWithLetters(pattern_, i, "NN")) field = t.minute();
    if (field >= 0) {
      out += padded(field, 2);
      i += 2;
    } else {
      // Any character that starts no token is copied, e.g. the "_" in "YYYYMMDD_HH".
      out += pattern_[i++];
    }
  }
  return out;
}

QString DataFileNamePattern::fileName(const DateTime& utcStart) const {
  return format(utcStart) + QStringLiteral("Z.xml");
}

QString DataFileNamePattern::legacyFileName(const DateTime& utcStart) const {
  return format(utcStart) + QStringLiteral(".xml");
}

QStringList DataFileNamePattern::candidateNames(const DateTime& utcStart) const {
  return {fileName(utcStart), legacyFileName(utcStart)};
}

FilePeriod DataFileNamePattern::period() const {
  // An empty pattern gives a null QChar and so the day period. "YYYYMMDD_HH" ends in H, which
  // gives Hour, and "YYYYMMDD" gives Day. A literal "h" at the end also counts, since the
  // character is upper-cased.
  const QChar last = pattern_.isEmpty() ? QChar() : pattern_.back().toUpper();
  if (last == QLatin1Char('H')) return FilePeriod::Hour;
  if (last == QLatin1Char('N')) return FilePeriod::Minute;
  return FilePeriod::Day;
}

DateTime DataFileNamePattern::next(const DateTime& date) const {
  switch (period()) {
    case FilePeriod::Hour: return date.addHours(1);
    case FilePeriod::Minute: return date.addMinutes(1);
    case FilePeriod::Day: break;
  }
  // Day falls through the break to here, as does anything that is neither Hour nor Minute.
  return date.addDays(1);
}

}  // namespace qor::datafile
