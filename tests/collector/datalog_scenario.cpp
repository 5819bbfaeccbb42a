/*
 * Keeps each key's rows twice: rows_ holds every row ever added and drives the expectations, while
 * pending_ holds only the rows added since the last store and is emptied once they are inserted.
 * store turns pending rows into DatalogRow values using the TagIndex that addKey obtained from the
 * datalog. expected rebuilds one hour's file records from rows_ alone, without reading the datalog
 * back. expectFile compares a file read back with those expectations, covering nodes, tags within
 * each node and the records of every key.
 */
#include "tests/collector/datalog_scenario.h"

#include <QLocale>
#include <algorithm>

#include "collector/source/tag_key.h"

namespace qor::test {

// Invalid and null values both give the empty text; doubles use the shortest text that reads back
// exactly, so 0.25 gives "0.25" and 3.0 gives "3".
QString valueText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  return value.toString();
}

// keys_ keeps the order that expectFile checks. A key added with inDatalog false has no tagIndex_
// entry, so store must never see rows for it, because at() would throw.
void DatalogScenario::addKey(const QString& key, bool inDatalog) {
  keys_ << key;
  if (inDatalog) tagIndex_[key] = datalog_.addTag(tagName(key));
}

void DatalogScenario::addRow(const QString& key, const DateTime& utc, const QVariant& value, int millitm) {
  rows_[key].push_back({utc, millitm, value});
  pending_[key].push_back({utc, millitm, value});
}

// There is one insert call per key, into the key's own table; clearing pending_ keeps a later
// store from inserting the same rows again.
void DatalogScenario::store() {
  for (const auto& [key, rows] : pending_) {
    std::vector<DatalogRow> out;
    for (const Row& r : rows) out.push_back({tagIndex_.at(key), r.utc, r.millitm, r.value});
    datalog_.insert(datalogTableOf(key), out);
  }
  pending_.clear();
}

// The hour is half open, [utcHour, utcHour + 1h). The stable sort orders by instant and then by
// millitm, and rows equal in both keep the order they were added in.
std::vector<FileRecord> DatalogScenario::expected(const QString& key, const DateTime& utcHour) const {
  std::vector<Row> rows;
  const auto it = rows_.find(key);
  if (it != rows_.end()) {
    for (const Row& r : it->second) {
      if (r.utc >= utcHour && r.utc < utcHour.addHours(1)) rows.push_back(r);
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.utc != b.utc ? a.utc < b.utc : a.millitm < b.millitm;
  });
  std::vector<FileRecord> out;
  for (const Row& r : rows) {
    // The row's time is floored to its minute: 15:20:37 has 37 seconds past the minute, so its
    // stamp becomes 15:20:00.
    const DateTime minute = DateTime::fromSeconds(r.utc.secondsSinceZero() - r.utc.secondsSinceZero() % 60);
    out.push_back({minute.toText(DateFormat::UtcStamp), valueText(r.value)});
  }
  return out;
}

void DatalogScenario::expectFile(const ReadBackFile& file, const DateTime& utcHour, bool tagIdIsWholeKey) const {
  // ASSERT in a void method only leaves this method, so the test calling it goes on running.
  ASSERT_TRUE(file.ok) << file.error.toStdString();
  QStringList nodes;
  std::map<QString, QStringList> tags;
  for (const QString& key : keys_) {
    const QString table = tagTableName(key);
    if (!nodes.contains(table)) nodes << table;
    tags[table] << (tagIdIsWholeKey ? key : tagName(key));
  }
  EXPECT_EQ(file.nodes, nodes);
  for (const QString& node : nodes) {
    EXPECT_EQ(file.tagsOfNode.at(node), tags[node]) << node.toStdString();
  }
  for (const QString& key : keys_) {
    const QString id = tagIdIsWholeKey ? key : tagName(key);
    EXPECT_EQ(file.of(tagTableName(key), id), expected(key, utcHour))
        << key.toStdString() << " in the hour " << utcHour.toText(DateFormat::UtcStamp).toStdString();
  }
}

}  // namespace qor::test
