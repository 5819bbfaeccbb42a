#pragma once
// PickVariableTable: CommonPickVariableModel's visible rows as a Qt table model for the list
// lpVars (rows the filter hides are not listed). refresh() re-reads the rows after the picker
// model filtered or sorted them; modelRow() maps a listed row back to the picker model's row.
#include <QAbstractTableModel>
#include <QList>

namespace qor {

class CommonPickVariableModel;

class PickVariableTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit PickVariableTable(const CommonPickVariableModel& model, QObject* parent = nullptr);

  void refresh();
  int modelRow(int listedRow) const { return rows_.at(listedRow); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const CommonPickVariableModel& model_;
  QList<int> rows_;
};

}  // namespace qor
