/*
 * Builds the live data viewer widget and keeps its tree in step with CustomCollectorViewerModel.
 * The model holds the lines and decides which tags are taken and which line a value belongs to.
 * The widget mirrors each change row by row: row i of the tree is drawn from line i of the model.
 * Rows are created only when the model accepts a tag, and both are emptied together by Clear.
 */
#include "collector/ui/tray/custom_collector_viewer.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qor {

CustomCollectorViewer::CustomCollectorViewer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ctl1"));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("lblDataViewer"));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("lstDataViewer"));
  list_->setColumnCount(3);
  list_->setHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Value"), QStringLiteral("Time")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAlternatingRowColors(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setStretchLastSection(false);
  // The tag column takes the spare width, the value column starts at 140 px and can be dragged,
  // and the time column fits its text.
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(1, QHeaderView::Interactive);
  list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  list_->setColumnWidth(1, 140);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(caption_);
  layout->addWidget(list_, 1);
  // Fills the caption before the first tag arrives.
  ShowCount();
}

void CustomCollectorViewer::ShowCount() {
  caption_->setText(QStringLiteral("Live Data Viewer (%1 tags)").arg(model_.lineCount()));
}

void CustomCollectorViewer::ShowLine(int index) {
  // Any index with no tree row behind it, such as a negative one, is ignored.
  if (index < 0 || index >= list_->topLevelItemCount()) return;
  const CustomCollectorViewerModel::Line& line = model_.line(index);
  QTreeWidgetItem* item = list_->topLevelItem(index);
  item->setText(1, line.value);
  item->setTextAlignment(1, (line.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  item->setText(2, line.time);
}

void CustomCollectorViewer::AddItem(const QString& tag) {
  // A tag the model refuses gets no row, so rows and model lines keep the same order and count.
  if (!model_.AddItem(tag)) return;
  new QTreeWidgetItem(list_, QStringList{tag, QString(), QString()});
  ShowCount();
}

void CustomCollectorViewer::Clear() {
  model_.Clear();
  list_->clear();
  ShowCount();
}

void CustomCollectorViewer::UpdateValue(const QString& tag, const QVariant& value,
                                        const std::optional<DateTime>& timeUtc) {
  ShowLine(model_.UpdateValue(tag, value, timeUtc));
}

void CustomCollectorViewer::FillFrom(const CommonCollectorDataInMemoryCache& cache) {
  model_.FillFrom(cache);
  // Redraws every line after the bulk fill.
  for (int i = 0; i < model_.lineCount(); ++i) ShowLine(i);
}

}  // namespace qor
