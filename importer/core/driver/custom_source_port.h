#pragma once
// CustomSourcePort: the import driver's source (ImportSource) over the file source CustomSource.
// A data folder (M30871\PATH) that does not exist or cannot be listed is reported as a connection
// error of the source, like an unreachable network share: the driver then waits and retries
// (SOURCE\RECOVERY\...) instead of treating every slot as having no data. Everything else is
// CustomSource's own behaviour.
#include <memory>

#include "importer/core/driver/import_ports.h"
#include "importer/source/adapter/custom_source.h"

namespace qor {

class CustomSourcePort final : public ImportSource {
 public:
  CustomSourcePort(SourceServices services);

  void setStartDate(const DateTime& value) override { source_.setStartDate(value); }
  void setEndDate(const DateTime& value) override { source_.setEndDate(value); }
  void setSourceTag(const QString& value) override { source_.setSourceTag(value); }
  void setSourceStatistic(const QString& value) override { source_.setSourceStatistic(value); }
  void setFilterTag(const QString& value) override { source_.setFilterTag(value); }
  void setFilterOp(const QString& value) override { source_.setFilterOp(value); }
  void setFilterValue(double value) override { source_.setFilterValue(SourceValue(value)); }
  void setHighRangeFilter(const SourceValue& value) override { source_.setHighRangeFilter(value); }
  void setLowRangeFilter(const SourceValue& value) override { source_.setLowRangeFilter(value); }
  void setDeadBand(const SourceValue& value) override { source_.setDeadBand(value); }

  void PrepareForNextFacility(double collector, double facility, double interfaceOffset) override {
    source_.PrepareForNextFacility(collector, facility, interfaceOffset);
  }
  void PrepareForNextVariable() override { source_.PrepareForNextVariable(); }
  bool Validate() override { return source_.Validate(); }
  bool CacheFill(bool* executionError) override;
  SourceValue GetDoubleResult(bool* executionError) override;
  SourceValue GetTextResult(bool* executionError) override;
  QString LogCustomSourceQuery() const override { return source_.LogCustomSourceQuery(); }
  void DestroyConnection() override { source_.DestroyConnection(); }
  bool HoldLastRunDate() const override { return source_.HoldLastRunDate(); }

  CustomSource& source() { return source_; }

 private:
  // The data folder can be listed (or the request is served from the filled cache); one look at
  // the folder, which the request that follows then uses.
  bool FolderReachable();

  CustomSource source_;
};

}  // namespace qor
