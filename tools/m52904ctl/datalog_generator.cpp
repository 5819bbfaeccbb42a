/*
 * Fills a datalog's TagTable, FloatTable and StringTable with generated samples inside one
 * transaction. generate first checks the connection, the engine and the request, then runs three
 * steps in order: prepareTags maps each signal's tag name to a TagIndex and adds missing names,
 * checkExisting refuses or deletes rows already in the range, and writeRows streams samples chunk
 * by chunk through a DatalogRowWriter. A step that fails stores its message through fail, and
 * generate then rolls the transaction back; the transaction is committed only when all three steps
 * succeed. The error, stop and refusal flags are reset at the start of each generate call.
 */
#include "tools/m52904ctl/datalog_generator.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "foundation/db/sql_values.h"
#include "tools/m52904ctl/datalog_row_writer.h"

namespace qor::ctl {
namespace {

// Both value tables, walked in this order when finding the highest TagIndex in use and when
// counting or deleting rows already in the range.
constexpr const char* kValueTables[] = {"FloatTable", "StringTable"};
// Rows go in tag by tag, each tag's in time order, up to a million steps of the range at a time
// (their times are made once): a range of that size fills the TagIndex/DateAndTime index at its
// end, tag after tag, which is several times cheaper than inserts all over it.
constexpr int64_t kChunkSteps = 1'000'000;

using TimeText = std::array<char, 20>;

// Fills exactly `digits` characters from the right, adding no terminator: WriteDigits(at, 7, 2)
// writes '0' then '7'.
void WriteDigits(char* at, int value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// "YYYY-MM-DD HH:MM:SS" without a pattern: this runs for every step of the range.
TimeText SqlText(const DateTime& t) {
  // Value-initialised, so the twentieth char stays '\0' after the 19 written; the text reads as a
  // C string, while the row writers bind it with length 19.
  TimeText text{};
  WriteDigits(&text[0], t.year(), 4);
  text[4] = '-';
  WriteDigits(&text[5], t.month(), 2);
  text[7] = '-';
  WriteDigits(&text[8], t.day(), 2);
  text[10] = ' ';
  // Time of day in seconds, split into its parts: 45296 gives 45296 / 3600 = 12, 45296 / 60 % 60 =
  // 34 and 45296 % 60 = 56, so 12:34:56.
  const int second = t.secondOfDay();
  WriteDigits(&text[11], second / 3600, 2);
  text[13] = ':';
  WriteDigits(&text[14], second / 60 % 60, 2);
  text[16] = ':';
  WriteDigits(&text[17], second % 60, 2);
  return text;
}

// Whether the local clock shows this wall time (not in the hour skipped in spring). Skipped
// stretches begin and end on whole minutes, so one answer serves the whole minute.
class LocalClockShows {
 public:
  // Computes at most once per minute: only when t falls in another minute than the previous call
  // is that minute's start converted to UTC and back, and the minute counts as shown only when
  // that round trip gives the same wall time.
  bool operator()(const DateTime& t) {
    const int64_t minute = t.secondsSinceZero() / 60;
    if (minute != minute_) {
      minute_ = minute;
      const DateTime start = DateTime::fromSeconds(minute * 60);
      shows_ = start.localToUtc().utcToLocal() == start;
    }
    return shows_;
  }

 private:
  // -1 so the first call with a non-negative minute computes the answer instead of using shows_.
  int64_t minute_ = -1;
  bool shows_ = true;
};

// The steps of [from, to) that the datalog's clock shows.
template <typename Visit>
void ForEachStep(const DatalogGeneration& g, const DateTime& from, const DateTime& to, LocalClockShows& shows,
                 Visit visit) {
  // `to` itself is never visited. In UTC mode (localTime false) every step is visited; otherwise
  // only those `shows` accepts. The caller passes the same LocalClockShows for every chunk, so its
  // minute cache carries across chunks.
  for (DateTime t = from; t < to; t = t.addSeconds(g.stepSeconds)) {
    if (!g.localTime || shows(t)) visit(t);
  }
}

// Gives "3, 7, 12" for an IN (...) list; the entries are numbers, so they go straight into the SQL
// text.
QString IndexList(const QList<int>& indexes) {
  QStringList texts;
  texts.reserve(indexes.size());
  for (int i : indexes) texts << QString::number(i);
  return texts.join(QStringLiteral(", "));
}

}  // namespace

// Stores `what` as errorText() and returns false, so bool steps can end with `return fail(...)`.
bool DatalogGenerator::fail(const QString& what) {
  error_ = what;
  return false;
}

std::optional<DatalogGenerationResult> DatalogGenerator::generate(const DatalogGeneration& g, const Progress& progress) {
  // Clears the previous call's outcome, so errorText(), stopped() and refusedExistingRows()
  // describe only this call.
  error_.clear();
  stopped_ = false;
  refusedExisting_ = false;
  const auto engine = connection_.engine();
  if (!connection_.isOpen() || !engine) {
    fail(QStringLiteral("the datalog connection is not open"));
    return std::nullopt;
  }
  if (*engine != db::Engine::SQLite && *engine != db::Engine::PostgreSQL) {
    // A plant's own datalog must never receive made-up values.
    fail(QStringLiteral("the datalog is a %1 database; demo values go only into the project's own SQLite or "
                        "PostgreSQL datalog")
             .arg(db::engineName(*engine)));
    return std::nullopt;
  }
  // Needs at least one signal, a step of 1..kMaxStepSeconds and `from` strictly before `to`; from
  // == to is refused as an empty range.
  if (g.series.isEmpty() || g.stepSeconds < 1 || g.stepSeconds > kMaxStepSeconds || !(g.from < g.to)) {
    fail(QStringLiteral("nothing to generate: no tags, a step outside 1..%1 seconds or an empty range")
             .arg(kMaxStepSeconds));
    return std::nullopt;
  }
  DatalogGenerationResult result;
  result.tags = static_cast<int>(g.series.size());
  // All three steps below share this transaction, so a failure in any of them is undone by the
  // rollback.
  if (!connection_.beginTransaction()) {
    fail(connection_.lastError().text());
    return std::nullopt;
  }
  // tagIndex gets one TagIndex per signal, in series order, and is used for writing; allIndexes
  // gets every index of the names that already existed, and is used for the existing-rows check.
  QList<int> tagIndex, allIndexes;
  // Short-circuits: checkExisting runs only once the tags are known, and writeRows only when no
  // rows stood in the way or they were deleted.
  const bool ok = prepareTags(g, &tagIndex, &allIndexes, &result.newTags) &&
                  checkExisting(g, allIndexes, &result.replacedRows) && writeRows(g, tagIndex, progress, &result);
  if (!ok) {
    connection_.rollback();
    return std::nullopt;
  }
  // A failed commit is followed by a rollback too, so nothing of the transaction is left pending.
  if (!connection_.commit()) {
    fail(connection_.lastError().text());
    connection_.rollback();
    return std::nullopt;
  }
  return result;
}

bool DatalogGenerator::prepareTags(const DatalogGeneration& g, QList<int>* tagIndex, QList<int>* allIndexes,
                                   int* newTags) {
  // Every TagIndex a name already has: the collector reads a tag by its name, so rows under any
  // of them count as the tag's rows.
  QHash<QString, QList<int>> known;
  db::Query tags(connection_);
  if (!tags.exec(QStringLiteral("SELECT TagIndex, TagName FROM TagTable ORDER BY TagIndex"))) {
    return fail(QStringLiteral("the datalog's TagTable cannot be read (is it a datalog? 'm52904ctl datalog init' "
                               "makes one): ") +
                tags.lastError().text());
  }
  // Ends as the highest TagIndex seen in TagTable and in both value tables; starting at 0 gives an
  // empty datalog's first new tag the index 1.
  int next = 0;
  while (tags.next()) {
    const int index = tags.value(0).toInt();
    next = std::max(next, index);
    // A name may sit under several indexes, all kept; a row with a null TagName only raises next.
    if (!tags.isNull(1)) known[tags.value(1).toString()].append(index);
  }
  // Rows whose TagIndex TagTable lost must not become a new tag's rows.
  for (const char* table : kValueTables) {
    db::Query top(connection_);
    if (!top.exec(QStringLiteral("SELECT max(TagIndex) FROM %1").arg(QLatin1String(table)))) {
      return fail(QStringLiteral("the datalog's %1 cannot be read: %2")
                      .arg(QLatin1String(table), top.lastError().text()));
    }
    // max() over a table without rows is NULL, which is skipped.
    if (top.next() && !top.isNull(0)) next = std::max(next, top.value(0).toInt());
  }
  // A known name writes under its first, lowest index (the query is ordered by TagIndex), and all
  // of its indexes go into the existing-rows check.
  for (const demo::Signal& s : g.series) {
    const auto it = known.constFind(s.tag);
    if (it != known.constEnd()) {
      tagIndex->append(it->front());
      *allIndexes += *it;
      continue;
    }
    // A new name takes the highest index seen plus one: with TagTable holding 1..12 and FloatTable
    // rows up to 15, the first new tag gets 16 and the next new one 17.
    ++next;
    if (!connection_.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"), {next, s.tag})) {
      return fail(QStringLiteral("the tag %1 cannot be added to TagTable: %2").arg(s.tag, connection_.lastError().text()));
    }
    // Recorded so a later signal with the same name in the series reuses this index instead of
    // inserting the name twice.
    known[s.tag] = {next};
    tagIndex->append(next);
    ++*newTags;
  }
  return true;
}

bool DatalogGenerator::checkExisting(const DatalogGeneration& g, const QList<int>& allIndexes, int64_t* replaced) {
  // Only tags that existed before can have rows; when every tag is new there is nothing to count
  // or delete, and the empty IN () list never reaches the SQL.
  if (allIndexes.isEmpty()) return true;
  const QString where = QStringLiteral(" WHERE TagIndex IN (%1) AND DateAndTime >= ? AND DateAndTime < ?")
                            .arg(IndexList(allIndexes));
  // Bound in this order to the two ? of `where`: the half-open range [from, to), the same as the
  // steps written.
  const QVariantList range{db::dateValue(g.from), db::dateValue(g.to)};
  int64_t count = 0;
  std::optional<DateTime> first, last;
  for (const char* table : kValueTables) {
    // With replace, each table's rows of these tags in the range are deleted and counted as
    // replaced, and nothing is counted for refusal.
    if (g.replace) {
      int deleted = 0;
      if (!connection_.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)) + where, range, &deleted)) {
        return fail(QStringLiteral("the rows already in the range cannot be deleted: ") + connection_.lastError().text());
      }
      *replaced += std::max(deleted, 0);
      continue;
    }
    // The dates as text in the engine's own words, so the message shows the wall times stored.
    const QString lo = QStringLiteral("min(DateAndTime)"), hi = QStringLiteral("max(DateAndTime)");
    const bool postgres = connection_.engine() == db::Engine::PostgreSQL;
    const auto asText = [postgres](const QString& e) {
      return postgres ? QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(e) : e;
    };
    db::Query q(connection_);
    if (!q.exec(QStringLiteral("SELECT count(*), %1, %2 FROM %3").arg(asText(lo), asText(hi), QLatin1String(table)) +
                    where,
                range)) {
      return fail(QStringLiteral("the datalog's %1 cannot be read: %2").arg(QLatin1String(table), q.lastError().text()));
    }
    // No result row, or a zero count, leaves count, first and last untouched for this table.
    if (!q.next() || q.value(0).toLongLong() == 0) continue;
    count += q.value(0).toLongLong();
    const auto low = db::toDateTime(q.value(1));
    const auto high = db::toDateTime(q.value(2));
    // first and last become the earliest and latest times over both tables; a time that does not
    // convert is skipped and shows as "?" in the message.
    if (low && (!first || *low < *first)) first = low;
    if (high && (!last || *last < *high)) last = high;
  }
  // Also reached with a count of 0 on replace, since every table continues before the counting.
  if (count == 0) return true;
  refusedExisting_ = true;
  return fail(QStringLiteral("the datalog already holds %1 row(s) of these tags from %2 to %3; nothing was written. "
                             "Choose another range, or give --replace to replace them.")
                  .arg(count)
                  .arg(first ? first->toText(DateFormat::Sql) : QStringLiteral("?"),
                       last ? last->toText(DateFormat::Sql) : QStringLiteral("?")));
}

bool DatalogGenerator::writeRows(const DatalogGeneration& g, const QList<int>& tagIndex, const Progress& progress,
                                 DatalogGenerationResult* result) {
  QString why;
  const std::unique_ptr<DatalogRowWriter> writer = DatalogRowWriter::make(connection_, &why);
  if (!writer) return fail(QStringLiteral("the datalog's value tables cannot be written: ") + why);
  // A million steps per chunk: with 10-second steps that is 10,000,000 s, about 116 days. Offsets
  // are multiples of it, so every chunk starts on the step grid of g.from.
  const int64_t chunk = kChunkSteps * g.stepSeconds;  // on the step grid of `from`
  const int64_t total = g.from.secondsTo(g.to);
  // Ceiling division: a range of 25,000,000 s with 10 s steps gives 3 chunks, the last one half
  // full.
  const int64_t chunks = (total + chunk - 1) / chunk;
  const auto tags = static_cast<double>(g.series.size());
  LocalClockShows shows;
  std::vector<TimeText> times;
  std::vector<DateTime> stamps;
  // Each chunk's shown steps and their texts are made once and then reused for every signal, so
  // rows go in tag by tag within a chunk.
  for (int64_t offset = 0; offset < total; offset += chunk) {
    const DateTime from = g.from.addSeconds(offset);
    // The last chunk is cut off at g.to.
    const DateTime to = std::min(g.to, from.addSeconds(chunk));
    times.clear();
    stamps.clear();
    ForEachStep(g, from, to, shows, [&](const DateTime& t) {
      stamps.push_back(t);
      times.push_back(SqlText(t));
    });
    // Counts each shown step once, however many tags there are.
    result->steps += static_cast<int64_t>(stamps.size());
    for (qsizetype i = 0; i < g.series.size(); ++i) {
      const demo::Signal& s = g.series[i];
      // A signal whose node is StringTable goes to StringTable; any other node goes to FloatTable.
      const bool text = s.node == QLatin1String("StringTable");
      const int index = tagIndex[i];
      // times[k] is the text of stamps[k]. It stays in `times` until the next chunk clears it,
      // which happens after the flush below, as the writer requires.
      for (size_t k = 0; k < stamps.size(); ++k) {
        const demo::Sample sample = demo::SignalSample(s, stamps[k], g.seed);
        if (sample.kind == demo::Sample::Kind::Missing) {
          ++result->missingSamples;
          continue;
        }
        if (!writer->add(text, times[k].data(), index, sample)) {
          return fail(QStringLiteral("the rows cannot be written: ") + writer->errorText());
        }
        ++(text ? result->stringRows : result->floatRows);
        if (sample.kind == demo::Sample::Kind::Null) ++result->nullRows;
      }
      // Whole chunks done plus this chunk's share of tags, over the chunk count: in the second of
      // 3 chunks with 50 of 200 tags done, (1 + 0.25) / 3 ≈ 0.42.
      const double done = (static_cast<double>(offset / chunk) + static_cast<double>(i + 1) / tags) / chunks;
      // A stop returns before the flush; generate then rolls back the rows already sent in this
      // transaction.
      if (progress && !progress(done)) {
        stopped_ = true;
        return fail(QStringLiteral("stopped; nothing was written"));
      }
    }
    // Sends the rows still queued before `times` is cleared for the next chunk.
    if (!writer->flush()) return fail(QStringLiteral("the rows cannot be written: ") + writer->errorText());
  }
  return true;
}

}  // namespace qor::ctl
