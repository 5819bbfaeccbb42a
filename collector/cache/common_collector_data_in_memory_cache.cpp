/*
 * Keeps the collector's tag keys in the order they were added, each with its latest value and
 * optional UTC time. AddSourceTag registers a key both in the hash table and in the ordered list.
 * Updates go through Store, which changes only registered keys and then tells the observer. Reads
 * work by key or by position, and misses and lookups go to the activity callback.
 */
#include "collector/cache/common_collector_data_in_memory_cache.h"

#include <QLocale>

namespace qor {

CommonCollectorDataInMemoryCache::CommonCollectorDataInMemoryCache(ActivityLine activity)
    : activity_(std::move(activity)) {
  // Clear sets up the single spare empty entry in tags_ that AddSourceTag fills in.
  Clear();
}

void CommonCollectorDataInMemoryCache::log(const QString& line, int level) const {
  if (activity_) activity_(line, level);
}

QString CommonCollectorDataInMemoryCache::valueText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    // Gives the shortest text that reads back as the same double, so 2.5 logs as "2.5" with no
    // padding zeros and no digits lost to a fixed precision.
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  }
  return value.toString();
}

void CommonCollectorDataInMemoryCache::AddSourceTag(const QString& tag) {
  if (tag.isEmpty() || values_.Exists(tag)) return;
  // A new key starts as the empty text with no time; duplicates were turned away above, so no key
  // is held twice.
  values_.Add(tag, HeldValue{QVariant(QString()), std::nullopt});
  // The key fills the spare last slot and a fresh spare is appended, so tags_ keeps tagCount_ + 1
  // entries; for example, keys A then B give ["A", "B", ""].
  tags_.back() = tag;
  tags_.append(QString());
  ++tagCount_;
}

QString CommonCollectorDataInMemoryCache::GetTag(int32_t index) const {
  if (index < 0 || index >= tagCount_) return QString();
  return tags_[index];
}

bool CommonCollectorDataInMemoryCache::Exists(const QString& tag) const {
  return !tag.isEmpty() && values_.Exists(tag);
}

void CommonCollectorDataInMemoryCache::UpdateSourceTagValue(const QString& tag, const QVariant& value) {
  // Passing no time also clears any time stored by an earlier timed update of the same key.
  Store(tag, value, std::nullopt);
}

void CommonCollectorDataInMemoryCache::UpdateSourceTagValue(const QString& tag, const QVariant& value,
                                                            const DateTime& timeUtc) {
  Store(tag, value, timeUtc);
}

void CommonCollectorDataInMemoryCache::Store(const QString& tag, const QVariant& value,
                                             const std::optional<DateTime>& timeUtc) {
  HeldValue* held = tag.isEmpty() ? nullptr : values_.find(tag);
  // An empty or unknown key changes nothing, and the observer is not called.
  if (!held) {
    log(QStringLiteral("Not able to update source tag value for tag '") + tag + QStringLiteral("' with value '") +
            valueText(value) + u'\'',
        1);
    return;
  }
  held->value = value;
  held->timeUtc = timeUtc;
  if (observer_) observer_(tag, value, timeUtc);
}

QVariant CommonCollectorDataInMemoryCache::GetCurrentValueByTag(const QString& tag) const {
  const HeldValue* held = tag.isEmpty() ? nullptr : values_.find(tag);
  if (!held) {
    log(QStringLiteral("Not able to find tag '") + tag + u'\'', 1);
    // A miss returns the empty text rather than an invalid QVariant, the same as a key that was
    // added but never updated.
    return QVariant(QString());
  }
  log(tag + QStringLiteral(" = ") + valueText(held->value), 2);
  return held->value;
}

std::optional<QVariant> CommonCollectorDataInMemoryCache::PeekValue(const QString& tag) const {
  const HeldValue* held = tag.isEmpty() ? nullptr : values_.find(tag);
  if (!held) return std::nullopt;
  return held->value;
}

std::optional<DateTime> CommonCollectorDataInMemoryCache::GetCurrentTimeByTag(const QString& tag) const {
  const HeldValue* held = tag.isEmpty() ? nullptr : values_.find(tag);
  return held ? held->timeUtc : std::nullopt;
}

QVariant CommonCollectorDataInMemoryCache::GetCurrentValueByIndex(int32_t index) const {
  log(QStringLiteral("GetCurrentValueByIndex index='%1' TagCount='%2'").arg(index).arg(tagCount_), 2);
  if (index < 0 || index >= tagCount_) {
    log(QStringLiteral("Not able to find index '%1' in the list of %2 items").arg(index).arg(tagCount_), 1);
    return QVariant(QString());
  }
  // Every position below tagCount_ was added to values_ by AddSourceTag at the same moment it
  // entered tags_.
  return values_.item(tags_[index]).value;
}

void CommonCollectorDataInMemoryCache::Clear() {
  tagCount_ = 0;
  values_.RemoveAll();
  // The activity callback and the observer are kept; only keys, values and the spare slot are
  // reset.
  tags_ = QStringList{QString()};
}

}  // namespace qor
