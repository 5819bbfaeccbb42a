#include "collector/source/collector_source_settings.h"

#include "foundation/config/qor_configuration.h"

namespace qor {
namespace {

using namespace CollectorSourceKeys;

QString value(const QorConfiguration& config, const char* key) { return config.item(QString::fromLatin1(key)); }

SourceConnectionSettings connectionOf(const QorConfiguration& config) {
  SourceConnectionSettings c;
  c.provider = value(config, kProvider);
  c.dataSource = value(config, kDataSource);
  c.catalog = value(config, kCatalog);
  c.userId = value(config, kUserId);
  c.password = value(config, kPassword);
  c.customization = value(config, kCustomization);
  c.dbType = value(config, kDbType);
  c.timeout = value(config, kTimeout);
  c.commandTimeout = value(config, kCommandTimeout);
  return c;
}

}  // namespace

SourceConnectionSettings readSourceConnectionSettings(const QorConfiguration& config) { return connectionOf(config); }

CollectorSourceSettings CollectorSourceSettings::read(const QorConfiguration& config) {
  CollectorSourceSettings s;
  s.connection = connectionOf(config);
  s.nodeDescription = value(config, kSourceNodeDesc);
  s.tagDescription = value(config, kSourceTagDesc);
  s.tagIdIsWholeKey = value(config, kSourceTagContainsServer) == QLatin1String("YES");
  s.fileNameFormat = value(config, kFileNameFormat);
  s.collectorId = value(config, kCollectorId);
  s.datalogKeepsUtc = value(config, kUtcTime) == QLatin1String("YES");
  s.liveFolder = value(config, kLiveFolder).trimmed();
  s.historicalFolder = value(config, kHistoricalFolder).trimmed();
  s.showDataViewer = value(config, kShowDataViewer);
  s.compressXml = value(config, kCompressXml);
  s.encryptXml = value(config, kEncryptXml);
  s.keepXmlFilesFor = value(config, kKeepXmlFilesFor);
  return s;
}

}  // namespace qor
