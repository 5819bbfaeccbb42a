#pragma once
// Tags with their datalog rows, and what the collector's files must hold for them: for every
// UTC hour, per node (table) and tag, one record per row of the hour, the rows of a minute in
// time order (DateAndTime, then Millitm), each with its minute's start as time stamp and its value
// as text (numbers in their shortest form, texts as they are, null as the empty text).
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "tests/collector/collector_world.h"

namespace qor::test {

class DatalogScenario {
 public:
  explicit DatalogScenario(TestDatalog& datalog) : datalog_(datalog) {}

  // A configured key; the datalog gets a TagTable row for its name unless inDatalog is false.
  void addKey(const QString& key, bool inDatalog = true);
  // Rows of a key: (UTC instant, milliseconds, value).
  void addRow(const QString& key, const DateTime& utc, const QVariant& value, int millitm = 0);
  // Inserts every row added so far into the datalog.
  void store();

  const QStringList& keys() const { return keys_; }
  // The records the file of a UTC hour must hold for a key.
  std::vector<FileRecord> expected(const QString& key, const DateTime& utcHour) const;
  // Checks a file read back against every key: nodes by table in order of first appearance,
  // tags in key order within their table, and every record.
  void expectFile(const ReadBackFile& file, const DateTime& utcHour, bool tagIdIsWholeKey = false) const;

 private:
  struct Row {
    DateTime utc;
    int millitm;
    QVariant value;
  };
  TestDatalog& datalog_;
  QStringList keys_;
  std::map<QString, int> tagIndex_;
  std::map<QString, std::vector<Row>> rows_;
  std::map<QString, std::vector<Row>> pending_;
};

QString valueText(const QVariant& value);

}  // namespace qor::test
