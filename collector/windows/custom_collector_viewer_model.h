#pragma once
// CustomCollectorViewerModel: the lines of the live data viewer, one per configured tag in the
// order added (AddItem ignores a tag that has a line, so repeated starts add nothing). Each line
// shows the tag key, the latest value read for it (written as the cache writes values: numbers in
// their shortest form, null as the empty text) and the local time that value was logged at
// ("mm/dd/yyyy HH:nn:ss"). Tags are exact (case-sensitive).
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "foundation/core/date_time.h"

namespace qor {

class CommonCollectorDataInMemoryCache;

class CustomCollectorViewerModel {
 public:
  struct Line {
    QString tag;
    QString value;
    QString time;
    bool numeric = false;  // the value is a number (shown right-aligned)
  };

  // True when a line was added.
  bool AddItem(const QString& tag);
  void Clear();

  int lineCount() const { return static_cast<int>(lines_.size()); }
  const Line& line(int index) const { return lines_.at(static_cast<size_t>(index)); }
  // The line of a tag; -1 when it has none.
  int indexOf(const QString& tag) const { return index_.value(tag, -1); }

  // A value read for a tag: its line takes it. Answers the line, or -1 when the tag has none.
  int UpdateValue(const QString& tag, const QVariant& value, const std::optional<DateTime>& timeUtc);
  // Every line takes the value the cache holds for its tag.
  void FillFrom(const CommonCollectorDataInMemoryCache& cache);

  // The time column of a value logged at timeUtc; empty when there is none.
  static QString TimeText(const std::optional<DateTime>& timeUtc);

 private:
  std::vector<Line> lines_;
  QHash<QString, int> index_;
};

}  // namespace qor
