#pragma once
// Tag keys: "[" + table + "]." + tag name, e.g. "[FloatTable].Tank1\Level". A key without a "["
// before its first "]." is a tag of FloatTable named by the whole key.
#include <QString>
#include <QStringList>
#include <vector>

namespace qor {

// The text after the first "[" up to the first "]."; "FloatTable" for a key without them.
QString tagTableName(const QString& key);
// Everything after the first "]."; the whole key for a key without a table.
QString tagName(const QString& key);

// The datalog table a key's values are read from, spelled as the datalog spells it
// ("FloatTable", "StringTable", whatever case the key uses); empty for any other table.
QString datalogTableOf(const QString& key);

// The tags of one node of a data file: a table and its keys in configuration order.
struct TableTags {
  QString table;  // as the keys write it: the node's name
  QStringList keys;
};

// Keys grouped by table, tables in the order they first appear, keys of a table in their order,
// so each table's node is written once per file even when the list alternates between tables.
// Keys are trimmed; empty ones are left out.
std::vector<TableTags> groupTagsByTable(const QStringList& keys);

}  // namespace qor
