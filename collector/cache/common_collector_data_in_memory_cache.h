#pragma once
// CommonCollectorDataInMemoryCache: the collector's configured tag keys in the order they were
// added, and the latest value read for each. Keys are exact (case-sensitive): "FIT101" and
// "fit101" are two tags. A key is held at most once; a new key's value is the empty text until
// a value arrives. A value may be a number, a text or null. Each value may carry the UTC time it
// was logged at (the start of its minute window); the live data viewer shows it beside the value
// and follows every stored value through the value observer.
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
#include <optional>

#include "foundation/config/hash_table.h"
#include "foundation/core/date_time.h"

namespace qor {

class CommonCollectorDataInMemoryCache {
 public:
  using ActivityLine = std::function<void(const QString& line, int level)>;
  // Told of every value a held key takes (the live data viewer); timeUtc unset when none came.
  using ValueObserver =
      std::function<void(const QString& tag, const QVariant& value, const std::optional<DateTime>& timeUtc)>;

  explicit CommonCollectorDataInMemoryCache(ActivityLine activity = {});

  // Adds a key not yet held (value: the empty text); a held key or the empty key is ignored.
  void AddSourceTag(const QString& tag);
  int32_t TagCount() const { return tagCount_; }
  // The key at a position from 0; the empty text at or beyond TagCount (or below 0).
  QString GetTag(int32_t index) const;
  bool Exists(const QString& tag) const;
  // A held key takes the value; for any other key one level-1 line and no change.
  void UpdateSourceTagValue(const QString& tag, const QVariant& value);
  // The same, with the UTC time the value was logged at.
  void UpdateSourceTagValue(const QString& tag, const QVariant& value, const DateTime& timeUtc);
  // The latest value of a held key; the empty text otherwise.
  QVariant GetCurrentValueByTag(const QString& tag) const;
  QVariant GetCurrentValueByIndex(int32_t index) const;
  // The UTC time of a held key's latest value; unset before a value with a time arrived, and for
  // a key not held.
  std::optional<DateTime> GetCurrentTimeByTag(const QString& tag) const;
  // The latest value of a held key without a log line (the viewer reads every tag at once);
  // unset for a key not held.
  std::optional<QVariant> PeekValue(const QString& tag) const;
  // Forgets every key and value.
  void Clear();

  void setValueObserver(ValueObserver observer) { observer_ = std::move(observer); }

  // A value as the log lines show it: numbers in their shortest form, null as the empty text.
  static QString valueText(const QVariant& value);

 private:
  struct HeldValue {
    QVariant value;
    std::optional<DateTime> timeUtc;
  };

  void log(const QString& line, int level) const;
  void Store(const QString& tag, const QVariant& value, const std::optional<DateTime>& timeUtc);

  ActivityLine activity_;
  ValueObserver observer_;
  HashTable<HeldValue> values_;
  QStringList tags_;  // tag keys in order, plus one spare empty entry at the end
  int32_t tagCount_ = 0;
};

}  // namespace qor
