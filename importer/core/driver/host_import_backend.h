#pragma once
// HostImportBackend: the import's host side on the real host database, the one the configuration
// names (ZINTRA\...): the root-schema connection of gathering (opened as the run mode shows it),
// the gathering reads (ZintraGatherReader), the last runs and lock dates (CommonLastRun), the
// facility writers (CommonFacilityWriter) and the file source (CustomSourcePort).
#include <memory>

#include "importer/core/driver/import_ports.h"
#include "importer/core/gathering/zintra_gather_reader.h"
#include "importer/source/adapter/source_services.h"
#include "importer/target/connection/open_connection.h"
#include "importer/target/host_context.h"

namespace qor {

class HostImportBackend final : public ImportHost {
 public:
  // context.serviceMode decides whether stored last runs are read (a service-like import).
  HostImportBackend(HostContext context, SourceServices sourceServices, OpenConnectionContext openContext);
  ~HostImportBackend() override;

  ConnectResult OpenRoot(QString* errorText) override;
  db::Connection* RootConnection() override { return root_.get(); }
  void CloseRoot() override;
  bool ReadAboutCollector(int32_t interfaceId, CommonVarGatherer& gatherer) override;
  bool ReadZintra(int32_t interfaceId, CommonVarGatherer& gatherer) override;
  bool ReadLastRuns(int32_t collectorId, LastRunPort& lastRuns) override;
  bool ReadLockDates(const QString& facilityList, LastRunPort& lastRuns) override;
  bool ReadVariableTable(const CommonVarGatherer& gatherer, CommonTypeVar& table) override;
  ConnectResult CollectorVersion(int32_t interfaceId, std::optional<QString>* version, QString* errorText) override;

  std::unique_ptr<LastRunPort> NewLastRuns(bool serviceLike) override;
  std::unique_ptr<FacilityWriterPort> NewFacilityWriter() override;
  std::unique_ptr<ImportSource> NewSource() override;

 private:
  // A root-schema connection opened as the run mode shows it.
  ConnectResult Open(std::unique_ptr<db::Connection>* connection, QString* errorText);

  HostContext context_;
  SourceServices sourceServices_;
  OpenConnectionContext openContext_;
  ZintraGatherReader reader_;
  std::unique_ptr<db::Connection> root_;
};

}  // namespace qor
