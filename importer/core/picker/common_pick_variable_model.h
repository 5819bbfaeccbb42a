#pragma once
// CommonPickVariableModel: the variable picker ("Pick Zintra Variables to Import Into") without
// its window. One row per gathered variable with 14 columns (facility id, variable id, facility
// name, the details of VariableDetailsSource); the rows can be filtered by facility and by a
// search text, sorted by any column, selected, and handed back as a new gatherer.
//   PreLoadVariables  the rows in the gatherer's order, the facility choices ("All" and each
//                     facility's name), "All" chosen, details filled facility by facility, then
//                     sorted by facility id and "Var #"
//   FilterVariableList  a row is shown when the chosen facility is "All" or its facility name
//                     contains the choice (upper-cased), and the search text (upper-cased) is
//                     empty or found in any of the columns Facility .. Scale Factor (not Dec Pl);
//                     every hidden row is deselected
//   SortByHeader      the clicked column becomes the first key with its order toggled (ascending
//                     unless it was ascending), the facility id the second key, ascending; cells
//                     that both read as numbers compare as numbers, others as text ignoring case
//   SelectAll / SelectNone   every visible row selected and every hidden one deselected / none
//   resultVarGatherer the selected rows as a new gatherer with the gathered facility names and
//                     collector facts; nullptr when it cannot be built
// Row indexes are positions in the current sort order. A facility whose database cannot be opened
// keeps its rows with ids and facility name only; so does a variable that has no details.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "importer/core/common_var_gatherer.h"

namespace qor {

class VariableDetailsSource;

class CommonPickVariableModel {
 public:
  static constexpr const char* kCaption = "Pick Zintra Variables to Import Into";
  static constexpr const char* kAllFacilities = "All";
  static constexpr int kHelpTopic = 12059;
  enum Column {
    kFacilId = 0,
    kVarId,
    kFacility,
    kVarNum,
    kLocPath,
    kVarName,
    kUnits,
    kScadaTag,
    kStat,
    kTrackEvery,
    kType,
    kDescription,
    kFactor,
    kDecPlaces,
    kColumnCount
  };
  enum class SortOrder { None, Ascending, Descending };

  // The name a column is addressed by and the header the user sees.
  static QString ColumnName(int column);
  static QString ColumnHeader(int column);

  // details may be null: the rows then keep ids and facility names only.
  explicit CommonPickVariableModel(VariableDetailsSource* details) : details_(details) {}

  void PreLoadVariables(const CommonVarGatherer& gatherer);

  const QStringList& facilityChoices() const { return facilityChoices_; }
  QString facility() const { return facility_; }
  // Chooses a facility entry (its text) and filters.
  void setFacility(const QString& text);
  // The search text as typed (empty: the box shows its placeholder); filtering waits for
  // FilterVariableList (the window's delay).
  QString searchText() const { return search_; }
  void setSearchText(const QString& text) { search_ = text; }
  // The clear button: the search box emptied and the list filtered again.
  void ClearSearch();
  void FilterVariableList();

  int rowCount() const { return static_cast<int>(rows_.size()); }
  QString cell(int row, int column) const { return rows_.at(row).cells.at(column); }
  bool isVisible(int row) const { return rows_.at(row).visible; }
  bool isSelected(int row) const { return rows_.at(row).selected; }
  // Selecting a hidden row is refused.
  void setSelected(int row, bool selected);
  int visibleCount() const;
  int selectedCount() const;

  void SortByHeader(int column);
  // The keys in force, first key first.
  struct SortKey {
    int column;
    SortOrder order;
  };
  const QList<SortKey>& sortKeys() const { return sortKeys_; }
  SortOrder sortOrderOf(int column) const { return columnOrder_.at(column); }

  void SelectAll();
  void SelectNone();

  void Import() { wasCancelled_ = false; }
  void Cancel() { wasCancelled_ = true; }
  bool WasCancelled() const { return wasCancelled_; }

  std::unique_ptr<CommonVarGatherer> resultVarGatherer() const;

 private:
  struct Row {
    std::array<QString, kColumnCount> cells;
    bool visible = true;
    bool selected = false;
  };

  void FillVariableDetails();
  void ApplySort();
  static int CompareCells(const QString& a, const QString& b);

  VariableDetailsSource* details_;
  QList<Row> rows_;
  QStringList facilityChoices_;
  QString facility_;
  QString search_;
  QList<SortKey> sortKeys_;
  std::array<SortOrder, kColumnCount> columnOrder_{};
  bool wasCancelled_ = true;
  // Kept from the gatherer given to PreLoadVariables for the result.
  HashTable<QString> facilityNames_;
  CommonVarGatherer collectorSource_;
};

}  // namespace qor
