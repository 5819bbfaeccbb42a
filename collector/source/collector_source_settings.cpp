/*
 * Reads the collector's settings from the configuration store into plain structures, and turns the
 * datalog connection texts into the typed form the database reader takes. Most keys belong to the
 * collector's own group and go through CustomCollectorKey; the common ones are read by their bare
 * names. Every read goes through QorConfiguration::item, so an error it raises passes straight to
 * the caller. datalogConnectionSettings is the only step here that can refuse, and it reports why
 * through its out-parameter.
 */
#include "collector/source/collector_source_settings.h"

#include <cmath>

#include "foundation/config/qor_configuration.h"

namespace qor {
namespace {

using namespace CollectorKeys;

// Keys of the common group, looked up by their bare Latin-1 names.
QString value(const QorConfiguration& config, const char* key) { return config.item(QString::fromLatin1(key)); }
QString custom(const QorConfiguration& config, const char* suffix) { return config.item(CustomCollectorKey(suffix)); }

// Copies the nine connection texts as the store gives them, neither trimmed nor converted; the
// number checks wait for datalogConnectionSettings.
SourceConnectionSettings connectionOf(const QorConfiguration& config) {
  SourceConnectionSettings c;
  c.provider = custom(config, kCsrConnectionProvider);
  c.dataSource = custom(config, kCsrConnectionDataSource);
  c.catalog = custom(config, kCsrConnectionCatalog);
  c.userId = custom(config, kCsrConnectionUserId);
  c.password = custom(config, kCsrConnectionPassword);
  c.customization = custom(config, kCsrConnectionCustomization);
  c.dbType = custom(config, kCsrConnectionDbType);
  c.timeout = custom(config, kCsrConnectionTimeout);
  c.commandTimeout = custom(config, kCsrConnectionCommandTimeout);
  return c;
}

// The text is trimmed, then parsed as a double, so "15", " 15 " and "15.0" all give 15. NaN,
// infinities and magnitudes above 2147483647 are refused. nearbyint rounds in the current rounding
// mode: under the default round-to-nearest-even, "2.5" gives 2 and "3.5" gives 4.
std::optional<int64_t> wholeNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return std::nullopt;
  return static_cast<int64_t>(std::nearbyint(v));
}

}  // namespace

// Plain concatenation with no separator between root and suffix.
QString CustomCollectorKey(const char* suffix) {
  return QString::fromLatin1(CollectorKeys::kDefaultRoot) + QLatin1String(suffix);
}

SourceConnectionSettings readSourceConnectionSettings(const QorConfiguration& config) { return connectionOf(config); }

// Reads every field in one pass. A QorError from any key leaves the caller with no settings at
// all, not a partial set.
CollectorSourceSettings CollectorSourceSettings::read(const QorConfiguration& config) {
  CollectorSourceSettings s;
  s.connection = connectionOf(config);
  s.nodeDescription = custom(config, kSourceNodeDesc);
  s.tagDescription = custom(config, kSourceTagDesc);
  // Only the exact text "YES" sets the flag; "yes" or " YES" leave it false.
  s.tagIdIsWholeKey = custom(config, kContainsServer) == QLatin1String("YES");
  s.fileNameFormat = custom(config, kFileNameFormat);
  s.collectorId = value(config, kCollectorId);
  s.datalogKeepsUtc = value(config, kUtcTime) == QLatin1String("YES");
  // Only the two folders are trimmed; the other texts are kept as the store gives them.
  s.liveFolder = value(config, kXmlLiveFilePath).trimmed();
  s.historicalFolder = value(config, kXmlHistoricalFilePath).trimmed();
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
  // The accepted range is -32769..32766 because the +1 below must still fit int16: -32769 becomes
  // -32768 and 32766 becomes 32767.
  if (!type || *type < -32769 || *type > 32766) {
    *why = QStringLiteral("The database type '%1' is not a number").arg(c.dbType);
    return std::nullopt;
  }
  if (!timeout || !commandTimeout) {
    *why = QStringLiteral("The time-outs '%1' and '%2' must be numbers").arg(c.timeout, c.commandTimeout);
    return std::nullopt;
  }
  // The configuration counts database types from 0 and the reader from 1, so a stored 0 is passed
  // on as 1. The time-outs were already checked to fit 32 bits, so they are narrowed with no
  // further check.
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
