#pragma once
// CustomCollectorViewer: the live data viewer of the tray window (control "ctl1"), a view over
// CustomCollectorViewerModel. Its list lstDataViewer shows one line per configured tag in the
// order added, with three columns: the tag, its latest value and the local time that value was
// logged at. Lines follow the values as the run reads them (UpdateValue).
#include <QWidget>
#include <optional>

#include "collector/windows/custom_collector_viewer_model.h"

class QTreeWidget;
class QLabel;

namespace qor {

class CommonCollectorDataInMemoryCache;

class CustomCollectorViewer : public QWidget {
  Q_OBJECT
 public:
  explicit CustomCollectorViewer(QWidget* parent = nullptr);

  void AddItem(const QString& tag);
  void Clear();
  void UpdateValue(const QString& tag, const QVariant& value, const std::optional<DateTime>& timeUtc);
  void FillFrom(const CommonCollectorDataInMemoryCache& cache);

  const CustomCollectorViewerModel& model() const { return model_; }
  QTreeWidget* list() const { return list_; }

 private:
  void ShowLine(int index);
  void ShowCount();

  CustomCollectorViewerModel model_;
  QLabel* caption_;
  QTreeWidget* list_;
};

}  // namespace qor
