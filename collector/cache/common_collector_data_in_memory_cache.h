#pragma once
// CommonCollectorDataInMemoryCache: the collector's configured tag keys in the order they were
// added, and the latest value read for each. Keys are exact (case-sensitive): "FIT101" and
// "fit101" are two tags. A key is held at most once; a new key's value is the empty text until
// a value arrives. A value may be a number, a text or null.
//
// Lines go to the activity callback (the collector's LogActivity):
//   level 1  "Not able to update source tag value for tag '<tag>' with value '<value>'"
//            "Not able to find tag '<tag>'"
//            "Not able to find index '<index>' in the list of <count> items"
//   level 2  "<tag> = <value>" (a value read by key)
//            "GetCurrentValueByIndex index='<index>' TagCount='<count>'"
// The empty key is never held. Nothing here raises. Single-threaded.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>

#include "foundation/config/hash_table.h"

namespace qor {

class CommonCollectorDataInMemoryCache {
 public:
  using ActivityLine = std::function<void(const QString& line, int level)>;

  explicit CommonCollectorDataInMemoryCache(ActivityLine activity = {});

  // Adds a key not yet held (value: the empty text); a held key or the empty key is ignored.
  void AddSourceTag(const QString& tag);
  int32_t TagCount() const { return tagCount_; }
  // The key at a position from 0; the empty text at or beyond TagCount (or below 0).
  QString GetTag(int32_t index) const;
  bool Exists(const QString& tag) const;
  // A held key takes the value; for any other key one level-1 line and no change.
  void UpdateSourceTagValue(const QString& tag, const QVariant& value);
  // The latest value of a held key; the empty text otherwise.
  QVariant GetCurrentValueByTag(const QString& tag) const;
  QVariant GetCurrentValueByIndex(int32_t index) const;
  // Forgets every key and value.
  void Clear();

  // A value as the log lines show it: numbers in their shortest form, null as the empty text.
  static QString valueText(const QVariant& value);

 private:
  void log(const QString& line, int level) const;

  ActivityLine activity_;
  HashTable<QVariant> values_;
  QStringList tags_;  // tag keys in order, plus one spare empty entry at the end
  int32_t tagCount_ = 0;
};

}  // namespace qor
