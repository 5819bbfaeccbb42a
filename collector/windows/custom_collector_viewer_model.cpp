/*
 * Keeps the rows of the live data viewer: a vector of lines in the order they were added, and a
 * hash from tag to its position in that vector for lookups. Values arrive either one at a time
 * through UpdateValue or all at once from the in-memory cache through FillFrom.
 */
#include "collector/windows/custom_collector_viewer_model.h"

#include "collector/cache/common_collector_data_in_memory_cache.h"

namespace qor {
namespace {

bool IsNumber(const QVariant& value) {
  // An invalid or null value counts as text, so an empty cell is not right-aligned.
  if (!value.isValid() || value.isNull()) return false;
  // Only true numeric types count; a string holding digits stays text.
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return false;
  }
}

}  // namespace

bool CustomCollectorViewerModel::AddItem(const QString& tag) {
  if (index_.contains(tag)) return false;
  lines_.push_back(Line{tag, QString(), QString()});
  // Lines are only appended or cleared all together, so a stored position never moves.
  index_.insert(tag, lineCount() - 1);
  return true;
}

void CustomCollectorViewerModel::Clear() {
  lines_.clear();
  index_.clear();
}

int CustomCollectorViewerModel::UpdateValue(const QString& tag, const QVariant& value,
                                            const std::optional<DateTime>& timeUtc) {
  const int index = indexOf(tag);
  // An unknown tag changes nothing.
  if (index < 0) return -1;
  Line& line = lines_[static_cast<size_t>(index)];
  line.value = CommonCollectorDataInMemoryCache::valueText(value);
  line.numeric = IsNumber(value);
  line.time = TimeText(timeUtc);
  return index;
}

void CustomCollectorViewerModel::FillFrom(const CommonCollectorDataInMemoryCache& cache) {
  for (Line& line : lines_) {
    const std::optional<QVariant> value = cache.PeekValue(line.tag);
    // A tag the cache has no value for gets empty value and time cells.
    line.value = value ? CommonCollectorDataInMemoryCache::valueText(*value) : QString();
    line.numeric = value && IsNumber(*value);
    line.time = value ? TimeText(cache.GetCurrentTimeByTag(line.tag)) : QString();
  }
}

QString CustomCollectorViewerModel::TimeText(const std::optional<DateTime>& timeUtc) {
  if (!timeUtc) return QString();
  // The logged time is in UTC and is shown in local time.
  return timeUtc->utcToLocal().toText(DateFormat::Log);
}

}  // namespace qor
