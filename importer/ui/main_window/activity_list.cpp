#include "importer/ui/main_window/activity_list.h"

#include <QFontDatabase>

namespace qor {

ActivityList::ActivityList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("lstActivityLog"));
  // "Lucida Console" where it is installed, else the desktop's fixed-pitch font.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies({QStringLiteral("Lucida Console"), font.family()});
  font.setStyleHint(QFont::Monospace);
  setFont(font);
  // Every line is one row of the same height: long lists stay fast.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTextElideMode(Qt::ElideNone);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit lineChosen(item->text()); });
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { emit lineChosen(item->text()); });
}

void ActivityList::AppendActivityLine(const QString& line) {
  addItem(line);
  setCurrentRow(count() - 1);
  scrollToBottom();
}

void ActivityList::ClearActivity() { clear(); }

int ActivityList::ActivityLineCount() const { return count(); }

QStringList ActivityList::lines() const {
  QStringList result;
  result.reserve(count());
  for (int i = 0; i < count(); ++i) result << item(i)->text();
  return result;
}

}  // namespace qor
