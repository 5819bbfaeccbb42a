#include "foundation/datafile/datafile_date.h"

#include <cstdio>

#include "foundation/datafile/datafile_text.h"

namespace qor::datafile {
namespace {

struct Fields {
  int year, month, day, hour, minute, second;
};

bool digits(std::string_view t, int* value) {
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// yyyy-mm-ddThh:mm:ssZ: the separators at fixed places, every field its exact number of digits.
// (Equivalent to splitting at "-", "T" and ":" and checking each part's length, since the
// total length is fixed at 20.)
bool split(std::string_view text, Fields* f) {
  const std::string_view t = trimmed(text);
  if (t.size() != 20) return false;
  if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z') return false;
  return digits(t.substr(0, 4), &f->year) && digits(t.substr(5, 2), &f->month) && digits(t.substr(8, 2), &f->day) &&
         digits(t.substr(11, 2), &f->hour) && digits(t.substr(14, 2), &f->minute) &&
         digits(t.substr(17, 2), &f->second);
}

// Out-of-range fields carry over into the next larger unit.
DateTime compose(const Fields& f) {
  const int monthIndex = f.month - 1;  // -1..98
  const int carryYears = monthIndex >= 0 ? monthIndex / 12 : -1;
  const int month = monthIndex - carryYears * 12 + 1;
  const DateTime first = DateTime::of(f.year + carryYears, month, 1);
  return first.addDays(f.day - 1).addSeconds(int64_t(f.hour) * 3600 + int64_t(f.minute) * 60 + f.second);
}

}  // namespace

QString formatTimeStamp(const DateTime& utc) {
  // Written directly: a collector hour holds over a hundred thousand time stamps.
  char text[48];
  const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.year(), utc.month(), utc.day(),
                              utc.hour(), utc.minute(), utc.second());
  return QString::fromLatin1(text, n);
}

DateTime parseTimeStamp(std::string_view text, bool* ok) {
  Fields f;
  *ok = split(text, &f);
  return *ok ? compose(f) : DateTime();
}

DateTime parseTimeStamp(const QString& text, bool* ok) {
  const QByteArray bytes = text.toUtf8();
  return parseTimeStamp(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), ok);
}

QString timeStampFields(const QString& text, bool* ok) {
  const QByteArray bytes = text.toUtf8();
  Fields f;
  *ok = split(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &f);
  if (!*ok) return QString();
  const QString t = text.trimmed();
  return QStringList{t.mid(0, 4), t.mid(5, 2), t.mid(8, 2), t.mid(11, 2), t.mid(14, 2), t.mid(17, 2)}.join('_');
}

}  // namespace qor::datafile
