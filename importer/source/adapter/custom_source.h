#pragma once
// CustomSource: the importer's way to the source data. The driver describes one query at a time
// (source tag, statistic, window, optional filter tag and condition, range limits, deadband) and
// asks for one number or text; the adapter reads the collector's data files of the window into
// its value list (DataFileLoader), hands the samples of the window to the statistics engine and
// returns its result. A CacheFill over a variable's whole range first lets the slot queries that
// follow read only the value list.
//
// Calling order: PrepareForNextFacility per facility; per variable PrepareForNextVariable, the
// setters, Validate (a variable that does not validate is not imported), optionally
// StartDate/EndDate over the whole range and CacheFill; per slot StartDate, EndDate and
// GetDoubleResult or GetTextResult; HoldLastRunDate at the end of a facility.
//
// Samples count when start <= time < end. A result request never reports an execution error
// (the flag stays false); when no data file exists it logs "Execution Error occured reading
// source data" and gives a missing result. A statistic the engine does not know for the
// requested kind of result gives a missing result, never an empty one that would be written as 0.
// Data files are parsed once per adapter (or per shared ParsedFileCache), whatever the number of
// variables, fills and slots that read them. Single-threaded; not re-entrant.
#include <QString>
#include <memory>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "importer/source/adapter/data_file_loader.h"
#include "importer/source/adapter/source_services.h"
#include "importer/source/adapter/value_list.h"
#include "importer/source/stats/common_type_array_stat.h"
#include "importer/source/stats/source_value.h"

namespace qor {

class CustomSource {
 public:
  explicit CustomSource(SourceServices services);
  ~CustomSource();
  CustomSource(const CustomSource&) = delete;
  CustomSource& operator=(const CustomSource&) = delete;

  DateTime StartDate() const { return startDate_; }
  void setStartDate(const DateTime& value) { startDate_ = value; }
  DateTime EndDate() const { return endDate_; }
  void setEndDate(const DateTime& value) { endDate_ = value; }
  const QString& SourceTag() const { return sourceTag_; }
  void setSourceTag(const QString& value) { sourceTag_ = value; }
  const QString& SourceStatistic() const { return sourceStatistic_; }
  void setSourceStatistic(const QString& value) { sourceStatistic_ = value.toUpper(); }
  const QString& FilterTag() const { return filterTag_; }
  void setFilterTag(const QString& value) { filterTag_ = value; }
  const QString& FilterOp() const { return filterOp_; }
  void setFilterOp(const QString& value) { filterOp_ = value; }
  const SourceValue& FilterValue() const { return filterValue_; }
  void setFilterValue(const SourceValue& value) { filterValue_ = value; }
  const SourceValue& HighRangeFilter() const { return highRange_; }
  void setHighRangeFilter(const SourceValue& value) { highRange_ = value; }
  const SourceValue& LowRangeFilter() const { return lowRange_; }
  void setLowRangeFilter(const SourceValue& value) { lowRange_ = value; }
  const SourceValue& DeadBand() const { return deadBand_; }
  void setDeadBand(const SourceValue& value) { deadBand_ = value; }

  // True while no result was computed since the last PrepareForNextFacility.
  bool HoldLastRunDate() const { return !resultGiven_; }
  void PrepareForNextFacility(double collectorOffset, double facilityOffset, double interfaceOffset);
  void PrepareForNextVariable() { cacheFilled_ = false; }
  bool Validate();
  // Whether a request can read the data folder (M30871\PATH): true when the cache is filled
  // (nothing is read) or the folder exists and can be listed. Brings the folder listing up to
  // date for the request that follows.
  bool DataFolderReachable();
  bool CacheFill(bool* executionError);
  SourceValue GetDoubleResult(bool* executionError);
  SourceValue GetTextResult(bool* executionError);
  QString LogCustomSourceQuery() const;
  // A file source holds no connection.
  void DestroyConnection() {}
  QString GenerateSourceConnString(bool maskPassword) const { return QString(); }

  // For diagnostics and tests.
  bool cacheFilled() const { return cacheFilled_; }
  const QString& collectorKeyRoot() const { return collectorRoot_; }
  const ValueList& values() const { return values_; }
  int64_t fileLoads() const { return loader_.fileLoads(); }
  const ParsedFileCache& files() const { return *files_; }

 private:
  enum class ResultKind { Double, Text };
  SourceValue Result(ResultKind kind);
  // Fills the value list for the current window; false when not filled.
  bool FillValueList(bool* executionError);
  bool FeedWindow(CommonTypeArrayStat& engine);

  SourceServices services_;
  SourceLog log_;
  SystemClock systemClock_;
  const Clock& clock_;
  std::shared_ptr<ParsedFileCache> files_;
  ValueList values_;
  DataFileLoader loader_;
  std::unique_ptr<CommonTypeArrayStat> engine_;

  DateTime startDate_, endDate_;
  QString sourceTag_, sourceStatistic_, filterTag_, filterOp_;
  SourceValue filterValue_, highRange_, lowRange_, deadBand_;
  double collectorOffset_ = 0, facilityOffset_ = 0, interfaceOffset_ = 0;
  bool resultGiven_ = false;
  bool cacheFilled_ = false;
  QString collectorRoot_;
};

// Whether a statistic (any case) is one the adapter accepts: a name of the table, or one whose
// first six letters are TIMEGT, TIMELT or TIMEEQ.
bool IsSupportedStatistic(const QString& statistic);

}  // namespace qor
