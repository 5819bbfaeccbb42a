/*
 * Lists only the picker model's visible rows. refresh() rebuilds a list of picker-model row
 * numbers inside a model reset, and every read maps a listed row through that list.
 */
#include "importer/ui/import_dialogs/pick_variable_table.h"

#include "importer/core/picker/common_pick_variable_model.h"

namespace qor {

PickVariableTable::PickVariableTable(const CommonPickVariableModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model) {
  refresh();
}

void PickVariableTable::refresh() {
  // The reset makes views drop their old indexes. With rows 0 to 4 and rows 1 and 3 hidden, rows_
  // becomes [0, 2, 4], and listed row 2 reads model row 4.
  beginResetModel();
  rows_.clear();
  for (int r = 0; r < model_.rowCount(); ++r) {
    if (model_.isVisible(r)) rows_.append(r);
  }
  endResetModel();
}

int PickVariableTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PickVariableTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : CommonPickVariableModel::kColumnCount;
}

QVariant PickVariableTable::data(const QModelIndex& index, int role) const {
  // Rows past the list's end return an empty value instead of indexing rows_.
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return model_.cell(rows_.at(index.row()), index.column());
  // The numeric columns are right-aligned; every other column keeps the view's default alignment.
  if (role == Qt::TextAlignmentRole) {
    switch (index.column()) {
      case CommonPickVariableModel::kVarId:
      case CommonPickVariableModel::kVarNum:
      case CommonPickVariableModel::kFactor:
      case CommonPickVariableModel::kDecPlaces:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      default:
        break;
    }
  }
  return {};
}

QVariant PickVariableTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // Each header shows the short heading and gives the full name as its tooltip.
  if (role == Qt::DisplayRole) return CommonPickVariableModel::ColumnHeader(section);
  if (role == Qt::ToolTipRole) return CommonPickVariableModel::ColumnName(section);
  return {};
}

}  // namespace qor
