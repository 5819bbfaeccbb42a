#pragma once
// CommonCollectorUtilities: the small path, folder, temporary-name, XML and UTC-stamp helpers both
// programs share. Paths use the platform separator "/". Nothing here raises: a failure answers
// false or the empty text and leaves a line in the log (checks) or in the activity log
// (conversions and temporary names).
//
// The pure text functions are static; the ones that log or need the program folder live on an
// instance made with the program's logger, its activity-log callback (the activity line to the log
// and the open window; without one, the line goes to the logger) and the program folder.
#include <QString>
#include <functional>
#include <optional>

#include "foundation/core/date_time.h"
#include "foundation/log/activity_line.h"

namespace qor {

class QorLoggerTXT;

// A date-time split into its fields (whole seconds).
struct SystemTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const SystemTime&) const = default;
};

class CommonCollectorUtilities {
 public:
  CommonCollectorUtilities(QorLoggerTXT* logger, ActivityLine activity, QString programFolder);

  // Local date-time -> "yyyy-mm-ddThh:mm:ssZ" through the operating system's zone; empty (and an
  // activity line) when the date cannot be written in that form.
  QString LocalTimeToUTC(const DateTime& local) const;
  static SystemTime DateToSystemTime(const DateTime& value);
  // nullopt (and an activity line) for fields that name no date or time.
  std::optional<DateTime> SystemTimeToDate(const SystemTime& value) const;

  // True when path names an existing folder in which a file can be created; logs why not.
  bool IsFilehWritable(const QString& path) const;
  bool FolderExists(const QString& path) const;
  bool CanCreateFileIn(const QString& folder) const;
  // folder + "1.tmp", "2.tmp" ... : the first that does not exist; an empty folder means the
  // program folder. Empty (and an activity line) when none up to 32767 is free.
  QString MakeTempFileName(const QString& folder) const;

  // Activity line: to the callback when there is one, else to the log.
  void writeActivity(const QString& line, int level) const;
  QorLoggerTXT* logger() const { return logger_; }

  // "&", "<", ">", '"', "'" replaced by their entities, "&" first so nothing is escaped twice.
  static QString XmlEscape(const QString& text);
  // Every part but the last, each followed by "/" ("/a/b/f.xml" gives "/a/b/"); a path shorter
  // than 2 characters gives the empty text.
  static QString ParentFolderPath(const QString& path);
  static QString FileNameOf(const QString& path);  // the text after the last "/"
  static QString WithTrailingBackslash(const QString& path);  // appends "/" when missing
  static QString TrimAtNul(const QString& text);
  static bool IsFolder(const QString& path);
  // The name of the first entry (in name order) matching pattern, a folder part plus a wildcard
  // file name such as "/opt/m/m*.xml"; a folder is widened to folder + "/*.*". A file name whose
  // name or extension is just "*" gives the empty text, as does no match. The name keeps its case.
  static QString FindFirstFileMatching(const QString& pattern);

  static const QChar kSeparator;

 private:
  void logError(const QString& line, int level) const;

  QorLoggerTXT* logger_;
  ActivityLine activity_;
  QString programFolder_;
};

}  // namespace qor
