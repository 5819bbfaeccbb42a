#pragma once
// DataFileLoader: the loading procedures of the source adapter. It works out which data files
// cover a date range, reads the source tag's (and the filter tag's) records of each from the
// parsed-file cache, and collects them in the adapter's value list exactly as a fresh read of
// every file would: one block of max(DATA_PTS_PER_FILE, records) entries per file and tag found,
// unusable records left empty in their place, text values kept as texts, filter values merged by
// time stamp.
//
// Log lines: ListDataFiles writes its lines through the activity log (levels 7 and 9),
// DataFileName "Get Filename: " at level 4, the fill "ArrayBuild started" (5), "File in
// progress: " (7) and, when no file exists, "Unable to get data from files in date range: "
// (0, an execution error).
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "importer/source/adapter/source_config.h"
#include "importer/source/adapter/value_list.h"
#include "importer/source/cache/data_folder_index.h"
#include "importer/source/cache/parsed_file_cache.h"
#include "importer/source/stats/source_log.h"

namespace qor {

class DataFileLoader {
 public:
  struct DataFile {
    QString path;
    FileStamp stamp;
  };

  DataFileLoader(SourceLog log, const Clock& clock, ParsedFileCache& files, ValueList& values)
      : log_(std::move(log)), clock_(clock), files_(files), values_(values) {}

  // The settings of the next calls (read per fill, so a changed configuration applies at once).
  void setSettings(const DataFileSettings& settings);
  const DataFileSettings& settings() const { return settings_; }

  // Fills the value list for start..end. False when it was not filled; *executionError is set
  // when no data file exists in the range.
  bool Fill(DateTime start, DateTime end, const QString& sourceTag, const QString& filterTag, bool* executionError);

  // Brings the listing of folder (ending in "/") up to date for the fill that follows, which
  // then does not look at the folder again; true when the folder exists and can be listed.
  bool RefreshFolder(const QString& folder);
  // Drops that refresh when no fill followed it (the next fill looks at the folder itself).
  void ForgetFolderRefresh() { refreshedForFill_ = false; }

  // The files that exist for the dates from start on, one period apart, while the period a date
  // falls in starts no later than end.
  std::vector<DataFile> ListDataFiles(DateTime start, DateTime end, bool* noFiles);
  // folder + the name found for the date ("...Z.xml", else "....xml"); the folder alone when neither exists.
  QString DataFileName(DateTime date);
  // The file's stamp when it is a regular file that can be opened for reading.
  std::optional<FileStamp> DataFileExists(const QString& path);
  // Adds the records of one tag of a file to the value list (filter: merges them as filter
  // values); returns the number of entries handled, 0 when the file or its node gave nothing.
  int64_t LoadFileValues(const DataFile& file, const QString& tag, bool filter);

  // Files read into the value list since construction (a measure for tests and diagnostics).
  int64_t fileLoads() const { return fileLoads_; }
  const DataFolderIndex& folderIndex() const { return folder_; }

 private:
  // One date of a file list: the path DataFileName gave and what DataFileExists said of it.
  struct TriedDate {
    QString path;
    std::optional<FileStamp> stamp;
  };
  // The dates of the last ListDataFiles, reused while range, settings and folder listing stay the
  // same (every variable of a facility asks for the same range).
  struct TriedRange {
    QString folder, pattern;
    DateTime start, end;
    uint64_t listing = 0;
    std::vector<TriedDate> dates;
    bool valid = false;
  };
  // What each date tried gave (by nameKey), while folder, pattern and listing stay the same: the
  // queries of one slot after another ask for the same few files.
  struct TriedDates {
    QString folder, pattern;
    uint64_t listing = 0;
    QHash<int64_t, TriedDate> byDate;
  };
  const TriedDate& Tried(DateTime date, uint64_t listing);
  QString NameFound(DateTime date);
  QString NameInFolder(DateTime date);
  std::optional<FileStamp> StampInFolder(const QString& path);
  QString formattedName(DateTime date);
  // The dates with the same key give the same file name.
  int64_t nameKey(DateTime date) const;
  DateTime periodStart(DateTime date) const;
  int64_t utcOffsetSeconds() const;
  struct TagKey {
    QString tag;
    std::string key;  // ParsedDataFile::Key of node and tag identifier
    std::size_t hash = 0;  // ParsedDataFile::KeyHash of key
  };
  const TagKey& keyOf(const QString& tag);

  SourceLog log_;
  const Clock& clock_;
  ParsedFileCache& files_;
  ValueList& values_;
  DataFileSettings settings_;
  QHash<int64_t, QString> names_;  // formatted names by nameKey, for the current pattern
  int64_t nameUnit_ = 0;           // seconds a name key spans, for the current pattern
  DataFolderIndex folder_;
  TriedRange lastRange_;
  TriedDates tried_;
  bool refreshedForFill_ = false;  // RefreshFolder looked at settings' folder for the next fill
  TagKey tagKeys_[2];  // the source and the filter tag of the current variable
  int nextTagKey_ = 0;
  int64_t fileLoads_ = 0;
};

}  // namespace qor
