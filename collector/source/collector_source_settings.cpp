#include "collector/source/collector_source_settings.h"

#include <cmath>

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

std::optional<int64_t> wholeNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return std::nullopt;
  return static_cast<int64_t>(std::nearbyint(v));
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

std::optional<db::ConnectionSettings> datalogConnectionSettings(const SourceConnectionSettings& c, QString* why) {
  const auto type = wholeNumber(c.dbType);
  const auto timeout = wholeNumber(c.timeout);
  const auto commandTimeout = wholeNumber(c.commandTimeout);
  if (!type || *type < -32769 || *type > 32766) {
    *why = QStringLiteral("The database type '%1' is not a number").arg(c.dbType);
    return std::nullopt;
  }
  if (!timeout || !commandTimeout) {
    *why = QStringLiteral("The time-outs '%1' and '%2' must be numbers").arg(c.timeout, c.commandTimeout);
    return std::nullopt;
  }
  return db::ConnectionSettings{.databaseType = static_cast<int16_t>(*type + 1),
                                .provider = c.provider,
                                .dataSource = c.dataSource,
                                .catalog = c.catalog,
                                .userId = c.userId,
                                .password = c.password,
                                .customization = c.customization,
                                .connectionTimeoutSeconds = static_cast<int32_t>(*timeout),
                                .commandTimeoutSeconds = static_cast<int32_t>(*commandTimeout)};
}

}  // namespace qor
