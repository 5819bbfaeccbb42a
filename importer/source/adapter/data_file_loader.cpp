/*
 * Works out which data files cover a date range and loads one tag's records from each into the
 * shared value list. ListDataFiles turns the range into dates one period apart and maps each date
 * to a file name through the pattern, keeping the names in names_ by nameKey. It checks each name
 * against the folder index and keeps the outcome per date (tried_) and per whole range
 * (lastRange_), all tied to the folder listing's version so a changed folder forces a fresh look.
 * Fill resets the value list and calls LoadFileValues for the source tag, and for the filter tag
 * only after the source tag gave entries. setSettings must come first, since names, keys and tag
 * keys derive from the settings.
 */
#include "importer/source/adapter/data_file_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace qor {
namespace {

// The dates that give one file name lie within the pattern's finest field: a minute when it
// names the minute, an hour when it names the hour, else a day (names never hold seconds).
int64_t nameUnitSeconds(const QString& pattern) {
  // The test runs on the upper-cased pattern, so "nn" and "hh" count too; minutes are checked
  // first, so a pattern naming both gives 60.
  const QString letters = pattern.toUpper();
  if (letters.contains(QLatin1String("NN"))) return 60;
  if (letters.contains(QLatin1String("HH"))) return 3600;
  return DateTime::kSecondsPerDay;
}

std::optional<struct stat> statOf(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

}  // namespace

void DataFileLoader::setSettings(const DataFileSettings& settings) {
  // Kept names belong to one pattern; nameUnit_ of 0 means no settings yet, so the first call
  // always computes the unit.
  if (settings.pattern.pattern() != settings_.pattern.pattern() || nameUnit_ == 0) {
    names_.clear();
    nameUnit_ = nameUnitSeconds(settings.pattern.pattern());
  }
  // Node and tag identifiers depend on the delimiter rules.
  const bool sameTagRules =
      settings.delimiter == settings_.delimiter && settings.containsServer == settings_.containsServer;
  settings_ = settings;
  // Cleared slots have a null tag, which keyOf never matches, so both identifiers are rebuilt
  // under the new rules.
  if (!sameTagRules) {
    for (TagKey& k : tagKeys_) k = TagKey();
  }
  files_.setCapacityBytes(settings.fileCacheBytes);
}

DateTime DataFileLoader::periodStart(DateTime date) const {
  // Floors a date to the start of its file period, e.g. an hourly 10:37:12 gives 10:00:00; a daily
  // period gives midnight.
  switch (settings_.pattern.period()) {
    case datafile::FilePeriod::Minute: return date.addSeconds(-date.second());
    case datafile::FilePeriod::Hour: return date.date().addHours(date.hour());
    case datafile::FilePeriod::Day: break;
  }
  return date.date();
}

int64_t DataFileLoader::nameKey(DateTime date) const {
  const int64_t unit = nameUnit_ > 0 ? nameUnit_ : 60;  // before any settings: a minute is always exact
  const int64_t seconds = date.secondsSinceZero();
  // Example: with the hourly unit of 3600 seconds, 7325 seconds give key 7200, the same key as
  // every moment from 7200 to 10799.
  return seconds - seconds % unit;
}

QString DataFileLoader::formattedName(DateTime date) {
  const int64_t key = nameKey(date);
  const auto found = names_.constFind(key);
  if (found != names_.constEnd()) return found.value();
  // The kept names are dropped all at once when they pass 100,000, which bounds their memory.
  if (names_.size() > 100000) names_.clear();
  const QString name = settings_.pattern.format(date);
  names_.insert(key, name);
  return name;
}

QString DataFileLoader::NameFound(DateTime date) {
  const QString name = formattedName(date);
  QString result = settings_.folder;
  // The "Z.xml" name is tried first and wins when both exist; when neither is in the listing the
  // result is the folder alone.
  for (const QString& candidate : {name + QStringLiteral("Z.xml"), name + QStringLiteral(".xml")}) {
    if (folder_.find(candidate)) {
      result += candidate;
      break;
    }
  }
  return result;
}

QString DataFileLoader::NameInFolder(DateTime date) {
  const QString result = NameFound(date);
  if (log_.at(4)) log_.write(QStringLiteral("Get Filename: ") + result, 4);
  return result;
}

const DataFileLoader::TriedDate& DataFileLoader::Tried(DateTime date, uint64_t listing) {
  TriedDates& known = tried_;
  // Kept outcomes hold only for the listing, folder and pattern they were found under; any change,
  // or more than 100,000 dates, starts afresh.
  if (known.listing != listing || known.folder != settings_.folder || known.pattern != settings_.pattern.pattern() ||
      known.byDate.size() > 100000) {
    known.listing = listing;
    known.folder = settings_.folder;
    known.pattern = settings_.pattern.pattern();
    known.byDate.clear();
  }
  const int64_t key = nameKey(date);
  auto it = known.byDate.find(key);
  if (it == known.byDate.end()) {
    TriedDate tried;
    tried.path = NameFound(date);
    tried.stamp = StampInFolder(tried.path);
    it = known.byDate.insert(key, std::move(tried));
  }
  return it.value();
}

std::optional<FileStamp> DataFileLoader::StampInFolder(const QString& path) {
  const QString& folder = folder_.folder();
  // Only a path directly inside the indexed folder can use the listing; a path in another folder
  // or a subfolder falls back to a stat of the file.
  if (!path.startsWith(folder) || path.indexOf(QLatin1Char('/'), folder.size()) >= 0) return DataFileExists(path);
  const DataFolderIndex::Entry* entry = folder_.find(path.mid(folder.size()));
  // A name missing from the listing, or marked unreadable, counts as no file.
  if (!entry || !entry->readable) return std::nullopt;
  return entry->stamp;
}

QString DataFileLoader::DataFileName(DateTime date) {
  folder_.refresh(settings_.folder);
  return NameInFolder(date);
}

std::optional<FileStamp> DataFileLoader::DataFileExists(const QString& path) {
  const std::optional<struct stat> st = statOf(path);
  // Directories and other non-regular entries count as absent, as does a file this process may not
  // read.
  if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
  if (::access(QFile::encodeName(path).constData(), R_OK) != 0) return std::nullopt;
  // The stamp joins size, modification time in nanoseconds and inode, so a rewritten or replaced
  // file gets a different stamp.
  return FileStamp{static_cast<int64_t>(st->st_size),
                   static_cast<int64_t>(st->st_mtim.tv_sec) * 1000000000 + st->st_mtim.tv_nsec,
                   static_cast<uint64_t>(st->st_ino)};
}

bool DataFileLoader::RefreshFolder(const QString& folder) {
  folder_.refresh(folder);
  // The flag is used up by the next ListDataFiles, which honours it only when its settings name
  // this same folder.
  refreshedForFill_ = true;
  return folder_.listable();
}

std::vector<DataFileLoader::DataFile> DataFileLoader::ListDataFiles(DateTime start, DateTime end, bool* noFiles) {
  // A listing brought up to date just before this fill for the same folder is not looked at again.
  const bool fresh = refreshedForFill_ && folder_.folder() == settings_.folder;
  // Cleared whether or not it applied, so at most one fill skips its own refresh.
  refreshedForFill_ = false;
  // Without that refresh the folder is listed again; the listing's version ties the kept outcomes
  // below to that listing.
  const uint64_t listing = fresh ? folder_.version() : folder_.refresh(settings_.folder);
  TriedRange& range = lastRange_;
  // Every variable of a facility asks for the same range, so after the first one only the stamp
  // list below is rebuilt.
  const bool reuse = range.valid && range.listing == listing && range.start == start && range.end == end &&
                     range.folder == settings_.folder && range.pattern == settings_.pattern.pattern();
  if (!reuse) {
    range = TriedRange{settings_.folder, settings_.pattern.pattern(), start, end, listing, {}, true};
    // A range that starts inside a period still needs the file of the period its end falls in, so
    // the walk goes on while the period of the date starts no later than the end.
    for (DateTime date = start; periodStart(date) <= end; date = settings_.pattern.next(date)) {
      range.dates.push_back(Tried(date, listing));
    }
  }
  if (log_.at(4)) {
    // The name lines are written for every date even on reuse, so the log reads as if each name
    // had been looked up.
    for (const TriedDate& tried : range.dates) log_.write(QStringLiteral("Get Filename: ") + tried.path, 4);
  }
  std::vector<DataFile> list;
  for (const TriedDate& tried : range.dates) {
    if (tried.stamp) {
      list.push_back({tried.path, *tried.stamp});
      if (log_.activityAt(9)) log_.activity(QStringLiteral("Found and added ") + tried.path, 9);
    } else if (log_.activityAt(9)) {
      log_.activity(QStringLiteral("Did not find file ") + tried.path, 9);
    }
  }
  if (!list.empty() && log_.activityAt(7)) {
    log_.activity(QStringLiteral("Got %1 files to load").arg(list.size()), 7);
  }
  if (log_.activityAt(7)) log_.activity(QStringLiteral("Finished Getting all filenames"), 7);
  *noFiles = list.empty();
  return list;
}

const DataFileLoader::TagKey& DataFileLoader::keyOf(const QString& tag) {
  for (const TagKey& k : tagKeys_) {
    // A never-used or cleared slot has a null tag and never matches; a null tag asked for matches
    // the slot it was stored in as an empty text.
    if (k.tag == tag && !k.tag.isNull()) return k;
  }
  // The two slots are replaced in turn, so the source and filter tags of one variable stay side by
  // side.
  TagKey& k = tagKeys_[nextTagKey_];
  nextTagKey_ = 1 - nextTagKey_;
  const SourceTagParts parts = SourceTagParts::Of(tag, settings_.delimiter, settings_.containsServer);
  k.tag = tag.isNull() ? QStringLiteral("") : tag;
  k.key = ParsedDataFile::Key(parts.node.toStdString(), parts.tag.toStdString());
  k.hash = ParsedDataFile::KeyHash(k.key);
  return k;
}

int64_t DataFileLoader::utcOffsetSeconds() const {
  const DateTime now = clock_.now();
  // Local now minus its UTC equivalent: at UTC+2, 12:00 local against 10:00 UTC gives 7200.
  return now.secondsSinceZero() - now.localToUtc().secondsSinceZero();
}

int64_t DataFileLoader::LoadFileValues(const DataFile& file, const QString& tag, bool filter) {
  // Counts each call that reaches the cache, filter loads included.
  ++fileLoads_;
  const std::shared_ptr<const ParsedDataFile> parsed = files_.get(file.path, file.stamp);
  if (!parsed->readable() || parsed->recordCount() < 1) return 0;
  const TagKey& key = keyOf(tag);
  const ParsedDataFile::Lookup found = parsed->lookup(key.key, key.hash);
  if (!found.found) return 0;
  // Example: DATA_PTS_PER_FILE 60 and 45 records reserve 60 entries; the last 15 keep time 0.
  const std::size_t n = std::max<std::size_t>(static_cast<std::size_t>(settings_.pointsPerFile), found.count);
  // Revision 2 stamps are UTC and read as local time with the machine's offset of this moment.
  const int64_t shift = parsed->revision() == 2 ? utcOffsetSeconds() : 0;
  // A filter load appends nothing; its values only reach entries already present with the same
  // time.
  const std::size_t before = filter ? 0 : values_.AppendEmpty(n);
  for (std::size_t i = 0; i < found.count; ++i) {
    const ParsedDataFile::Record& r = found.records[i];
    // An unusable record leaves its reserved entry empty, so the records after it keep their
    // positions.
    if (!r.usable()) continue;
    const double value = r.isText() ? values_.AddText(parsed->text(r.value)) : r.value;
    if (filter) {
      values_.MergeFilterValue(r.time + shift, value);
    } else {
      // before is the last entry ahead of the block, so record i lands at before+1+i.
      values_.Set(before + 1 + i, r.time + shift, value);
    }
  }
  // The reserved count is returned for filter loads too, though they appended nothing.
  return static_cast<int64_t>(n);
}

bool DataFileLoader::Fill(DateTime start, DateTime end, const QString& sourceTag, const QString& filterTag,
                          bool* executionError) {
  *executionError = false;
  log_.write(QStringLiteral("ArrayBuild started"), 5);
  // The settings' warnings are written again on every fill.
  for (const QString& warning : settings_.warnings) log_.write(warning, 1);
  bool noFiles = true;
  const std::vector<DataFile> files = ListDataFiles(start, end, &noFiles);
  // With no file the value list is left as it was, not reset.
  if (noFiles) {
    *executionError = true;
    log_.write(QStringLiteral("Unable to get data from files in date range: %1 to %2")
                   .arg(start.toText(DateFormat::Log), end.toText(DateFormat::Log)),
               0);
    return false;
  }
  values_.Reset();
  for (const DataFile& file : files) {
    if (log_.at(7)) log_.write(QStringLiteral("File in progress: ") + file.path, 7);
    // The filter tag is read only from files in which the source tag gave entries.
    if (LoadFileValues(file, sourceTag, false) > 0 && !filterTag.isEmpty()) LoadFileValues(file, filterTag, true);
  }
  return true;
}

}  // namespace qor
