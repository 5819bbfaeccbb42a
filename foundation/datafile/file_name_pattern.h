#pragma once
// Data file names: the start of the file's period (UTC) formatted with the configured pattern
// (M52904\XML_FILE_NAME_FORMAT), followed by "Z.xml". Pattern letters, in any case: YYYY year,
// MM month, DD day, HH hour (00-23), NN minute, two digits each but the year; every other
// character is copied. Older writers left out the "Z", so a reader also tries name + ".xml".
// The pattern's last letter fixes the period a reader steps by: H an hour, N a minute, else a day.
//   DataFileNamePattern("YYYYMMDD_HH").fileName(14:00 UTC on 9 Dec 2026) == "20261209_14Z.xml"
#include <QString>
#include <QStringList>

#include "foundation/core/date_time.h"

namespace qor::datafile {

enum class FilePeriod { Minute, Hour, Day };

class DataFileNamePattern {
 public:
  static constexpr const char* kDefaultPattern = "YYYYMMDD_HH";

  explicit DataFileNamePattern(const QString& pattern = QString::fromLatin1(kDefaultPattern));

  const QString& pattern() const { return pattern_; }
  // The time formatted with the pattern, without the ending.
  QString format(const DateTime& utcStart) const;
  // The name this system's writer gives the file: format() + "Z.xml".
  QString fileName(const DateTime& utcStart) const;
  // The name older writers gave it: format() + ".xml".
  QString legacyFileName(const DateTime& utcStart) const;
  // The names a reader tries, in order: fileName(), then legacyFileName().
  QStringList candidateNames(const DateTime& utcStart) const;

  FilePeriod period() const;
  // The start of the next period a reader tries after `date`.
  DateTime next(const DateTime& date) const;

 private:
  QString pattern_;
};

}  // namespace qor::datafile
