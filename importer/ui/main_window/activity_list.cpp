#include "importer/ui/main_window/activity_list.h"

#include <QFontDatabase>

namespace qor {
namespace {

constexpr int kTabColumns = 8;

// The log's lines separate their columns with tabs; in the fixed-pitch list they line up on
// every eighth column, as in a terminal.
QString ExpandTabs(const QString& line) {
  if (!line.contains(QLatin1Char('\t'))) return line;
  QString shown;
  shown.reserve(line.size() + 16);
  for (QChar c : line) {
    if (c == QLatin1Char('\t')) {
      shown.append(QString(kTabColumns - shown.size() % kTabColumns, QLatin1Char(' ')));
    } else {
      shown.append(c);
    }
  }
  return shown;
}

QString LineOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString(); }

}  // namespace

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
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit lineChosen(LineOf(item)); });
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { emit lineChosen(LineOf(item)); });
}

void ActivityList::AppendActivityLine(const QString& line) {
  auto* item = new QListWidgetItem(ExpandTabs(line));
  item->setData(Qt::UserRole, line);
  addItem(item);
  setCurrentRow(count() - 1);
  scrollToBottom();
}

void ActivityList::ClearActivity() { clear(); }

int ActivityList::ActivityLineCount() const { return count(); }

QStringList ActivityList::lines() const {
  QStringList result;
  result.reserve(count());
  for (int i = 0; i < count(); ++i) result << LineOf(item(i));
  return result;
}

}  // namespace qor
