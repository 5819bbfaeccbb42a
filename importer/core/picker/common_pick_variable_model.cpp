/*
 * Holds the picker's rows in memory. PreLoadVariables builds one row per gathered variable and
 * fills its details from a VariableDetailsSource. After that, filtering only sets each row's
 * visible flag and sorting reorders rows_ in place. Selection is a per-row flag that
 * FilterVariableList, setSelected and SelectAll keep off hidden rows. resultVarGatherer turns the
 * selected rows back into a gatherer with the facility names and collector facts kept from the
 * preload.
 */
#include "importer/core/picker/common_pick_variable_model.h"

#include <algorithm>

#include "common/numeric_text.h"
#include "importer/core/picker/variable_details.h"

namespace qor {
namespace {

struct ColumnTitles {
  const char* name;
  const char* header;
};

// Indexed by Column, so its order must follow the enum; ColumnName and ColumnHeader give empty
// text for an index outside 0 .. kColumnCount - 1.
constexpr ColumnTitles kColumns[CommonPickVariableModel::kColumnCount] = {
    {"facilid", "FacilID"},      {"varid", "varid"},          {"Facility", "Facility"},
    {"Var #", "Var #"},          {"LocPath", "Location Path"}, {"Var Name", "Var Name"},
    {"Units", "Units"},          {"ScadaTag", "Scada Tag"},   {"Stat", "Statistic"},
    {"TrackEvery", "Track Every"}, {"Type", "Type"},          {"Description", "Description"},
    {"factor", "Scale Factor"},  {"DecPlaces", "Dec Pl"},
};

// The columns the search looks in: Facility .. Scale Factor.
constexpr int kFirstSearched = CommonPickVariableModel::kFacility;
constexpr int kLastSearched = CommonPickVariableModel::kFactor;

}  // namespace

QString CommonPickVariableModel::ColumnName(int column) {
  return column >= 0 && column < kColumnCount ? QString::fromLatin1(kColumns[column].name) : QString();
}

QString CommonPickVariableModel::ColumnHeader(int column) {
  return column >= 0 && column < kColumnCount ? QString::fromLatin1(kColumns[column].header) : QString();
}

void CommonPickVariableModel::PreLoadVariables(const CommonVarGatherer& gatherer) {
  rows_.clear();
  facilityChoices_ = {QString::fromLatin1(kAllFacilities)};
  // The cursor belongs to the caller's gatherer; walk a copy so its position is left alone.
  CommonVarGatherer walk = gatherer;
  for (walk.MoveFirst(); !walk.EOF_Facility(); walk.MoveNext_Facility()) {
    const QString facilityId = walk.Current_Facility();
    const QString name = gatherer.FacilID2FacilNameHash.item(facilityId);
    for (; !walk.EOF_Variable(); walk.MoveNext_Variable()) {
      Row row;
      row.cells[kFacilId] = facilityId;
      row.cells[kVarId] = QString::number(walk.Current_Variable());
      // The name comes from the gathered facilities, so the facility filter finds the row even
      // when its details cannot be read.
      row.cells[kFacility] = name;
      rows_.append(row);
    }
    // One choice per facility in gatherer order, added even when the facility has no variables.
    facilityChoices_ << name;
  }
  facilityNames_ = gatherer.FacilID2FacilNameHash;
  collectorSource_.Clear();
  collectorSource_.CopyCollectorInfo(gatherer);
  setFacility(facilityChoices_.first());
  // Runs while rows_ is still in gatherer order, so each facility's rows are consecutive and its
  // database is opened only once.
  FillVariableDetails();
  // This starting order is what a header click would produce, and columnOrder_ marks both key
  // columns ascending, so a first click on "Var #" or the facility id sorts that column
  // descending.
  sortKeys_ = {{kFacilId, SortOrder::Ascending}, {kVarNum, SortOrder::Ascending}};
  columnOrder_.fill(SortOrder::None);
  columnOrder_[kFacilId] = SortOrder::Ascending;
  columnOrder_[kVarNum] = SortOrder::Ascending;
  ApplySort();
}

void CommonPickVariableModel::FillVariableDetails() {
  if (!details_) return;
  QString attempted;
  bool open = false;
  for (Row& row : rows_) {
    const QString facilityId = row.cells[kFacilId];
    if (facilityId != attempted) {
      // Each facility's database is tried once; its rows never read another facility's.
      attempted = facilityId;
      open = details_->OpenFacility(facilityId);
    }
    // A failed open skips every row of that facility, leaving only ids and facility name.
    if (!open) continue;
    bool isNumber = false;
    const int32_t variableId = row.cells[kVarId].toInt(&isNumber);
    if (!isNumber) continue;
    const std::optional<VariableDetails> d = details_->ReadVariableDetails(variableId);
    if (!d) continue;
    // A variable without a number leaves the cell empty, and that cell then sorts as text.
    row.cells[kVarNum] = d->varNum ? QString::number(*d->varNum) : QString();
    row.cells[kLocPath] = d->locationPath;
    row.cells[kVarName] = d->name;
    row.cells[kUnits] = d->units;
    row.cells[kScadaTag] = d->scadaTag;
    row.cells[kStat] = d->statistic;
    row.cells[kTrackEvery] = d->intervalName;
    row.cells[kType] = d->kindName;
    row.cells[kDescription] = d->description;
    row.cells[kFactor] = formatNumber(d->scaleFactor);
    row.cells[kDecPlaces] = d->decPlaces;
  }
  // Called even when no row was read, so no connection outlives the fill.
  details_->Release();
}

void CommonPickVariableModel::setFacility(const QString& text) {
  facility_ = text;
  FilterVariableList();
}

void CommonPickVariableModel::ClearSearch() {
  search_.clear();
  FilterVariableList();
}

void CommonPickVariableModel::FilterVariableList() {
  const QString search = search_.toUpper();
  const QString facility = facility_.toUpper();
  const bool allFacilities = facility == QLatin1String("ALL");
  for (Row& row : rows_) {
    // Substring test: the choice "North" also shows rows of "North Plant" and "Northwest"; an
    // empty choice matches every row.
    bool passes = allFacilities || row.cells[kFacility].toUpper().contains(facility);
    if (passes && !search.isEmpty()) {
      passes = false;
      for (int c = kFirstSearched; c <= kLastSearched && !passes; ++c) {
        passes = row.cells[c].toUpper().contains(search);
      }
    }
    row.visible = passes;
    // Hiding a row drops its selection, and showing it again does not restore it.
    if (!passes) row.selected = false;
  }
}

void CommonPickVariableModel::setSelected(int row, bool selected) {
  Row& r = rows_[row];
  // A hidden row is always deselected, whatever is asked.
  r.selected = selected && r.visible;
}

int CommonPickVariableModel::visibleCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.visible; }));
}

int CommonPickVariableModel::selectedCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; }));
}

void CommonPickVariableModel::SelectAll() {
  for (Row& row : rows_) row.selected = row.visible;
}

void CommonPickVariableModel::SelectNone() {
  for (Row& row : rows_) row.selected = false;
}

void CommonPickVariableModel::SortByHeader(int column) {
  if (column < 0 || column >= kColumnCount) return;
  // Only a column that is currently ascending becomes descending; None and Descending both become
  // Ascending.
  const SortOrder order =
      columnOrder_[column] == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
  columnOrder_.fill(SortOrder::None);
  columnOrder_[column] = order;
  sortKeys_ = {{column, order}};
  // The facility id is added as the tie-breaker unless it is already the first key, in which case
  // it is the only key.
  if (column != kFacilId) {
    columnOrder_[kFacilId] = SortOrder::Ascending;
    sortKeys_.append({kFacilId, SortOrder::Ascending});
  }
  ApplySort();
}

int CommonPickVariableModel::CompareCells(const QString& a, const QString& b) {
  double x = 0;
  double y = 0;
  // Numbers compare by value, so "9" sorts before "10"; when either side is not numeric, both
  // compare as text ignoring case.
  if (parseNumericText(a, &x) && parseNumericText(b, &y)) return x < y ? -1 : (y < x ? 1 : 0);
  return QString::compare(a, b, Qt::CaseInsensitive);
}

void CommonPickVariableModel::ApplySort() {
  // stable_sort keeps rows that tie on every key in their previous order.
  std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
    for (const SortKey& key : sortKeys_) {
      const int c = CompareCells(a.cells[key.column], b.cells[key.column]);
      if (c != 0) return key.order == SortOrder::Descending ? c > 0 : c < 0;
    }
    return false;
  });
}

std::unique_ptr<CommonVarGatherer> CommonPickVariableModel::resultVarGatherer() const {
  auto result = std::make_unique<CommonVarGatherer>();
  for (const Row& row : rows_) {
    if (!row.selected) continue;
    bool isNumber = false;
    const int32_t variableId = row.cells[kVarId].toInt(&isNumber);
    // A single selected row with a non-numeric id, or one refused by ADHOCAddVariable, makes the
    // whole result nullptr rather than a partial gatherer.
    if (!isNumber || !result->ADHOCAddVariable(row.cells[kFacilId], variableId)) return nullptr;
  }
  // With nothing selected, the result is an empty gatherer that still carries the names and
  // collector facts.
  result->FacilID2FacilNameHash = facilityNames_;
  result->CopyCollectorInfo(collectorSource_);
  return result;
}

}  // namespace qor
