/*
 * Wraps a QListWidget as the program's activity sink: each appended line becomes an item, and
 * lines() reads all items back in order.
 */
#include "collector/ui/parts/collector_activity_list.h"

namespace qor {

CollectorActivityList::CollectorActivityList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("lstActivityLog"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setWordWrap(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CollectorActivityList::AppendActivityLine(const QString& line) {
  addItem(line);
  // Selecting the new last row keeps the newest line highlighted, and scrollToBottom brings it
  // into view even while the user has scrolled away.
  setCurrentRow(count() - 1);
  scrollToBottom();
}

void CollectorActivityList::ClearActivity() { clear(); }

int CollectorActivityList::ActivityLineCount() const { return count(); }

QStringList CollectorActivityList::lines() const {
  QStringList result;
  result.reserve(count());
  for (int i = 0; i < count(); ++i) result << item(i)->text();
  return result;
}

}  // namespace qor
