/*
 * Splits tag keys of the form "[table].name" into table and name, maps a table to its datalog
 * spelling, and groups keys by table. Every function finds the parts by the first "[" and the
 * first "]." through isBracketed, so all of them agree on which keys name a table.
 */
#include "collector/source/tag_key.h"

#include <algorithm>

namespace qor {
namespace {

const QString kOpen = QStringLiteral("[");
const QString kClose = QStringLiteral("].");
const QString kFloatTable = QStringLiteral("FloatTable");
const QString kStringTable = QStringLiteral("StringTable");

// "[" somewhere before "].": a key like "x].[y" names no table and is taken whole.
bool isBracketed(const QString& key) {
  const qsizetype open = key.indexOf(kOpen);
  return open >= 0 && key.indexOf(kClose) > open;
}

}  // namespace

QString tagTableName(const QString& key) {
  if (!isBracketed(key)) return kFloatTable;
  const qsizetype start = key.indexOf(kOpen) + 1;
  // For "[StringTable].A\B" start is 1 and the first "]." is at 12, so mid takes 11 characters:
  // "StringTable".
  return key.mid(start, key.indexOf(kClose) - start);
}

QString tagName(const QString& key) {
  if (!isBracketed(key)) return key;
  return key.mid(key.indexOf(kClose) + kClose.size());
}

QString datalogTableOf(const QString& key) {
  const QString table = tagTableName(key);
  if (table.compare(kFloatTable, Qt::CaseInsensitive) == 0) return kFloatTable;
  if (table.compare(kStringTable, Qt::CaseInsensitive) == 0) return kStringTable;
  return QString();
}

std::vector<TableTags> groupTagsByTable(const QStringList& keys) {
  std::vector<TableTags> groups;
  for (const QString& raw : keys) {
    const QString key = raw.trimmed();
    if (key.isEmpty()) continue;
    const QString table = tagTableName(key);
    // The linear search keeps tables in first-seen order; names compare case-sensitively here, so
    // "[floattable]" and "[FloatTable]" become two groups.
    auto group = std::find_if(groups.begin(), groups.end(), [&table](const TableTags& g) { return g.table == table; });
    if (group == groups.end()) {
      groups.push_back({table, {}});
      group = groups.end() - 1;
    }
    group->keys.append(key);
  }
  return groups;
}

}  // namespace qor
