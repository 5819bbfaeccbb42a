#include "importer/source/adapter/source_config.h"

#include "foundation/config/qor_configuration.h"
#include "common/numeric_text.h"

namespace qor {

QString DataFolderPath(const QorConfiguration& config) {
  QString folder = config.item(QString::fromLatin1(ImporterKeys::kM30871Path));
  // The platform separator takes the place of the backslash the key's folders end in elsewhere.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

DataFileSettings DataFileSettings::Read(const QorConfiguration& config, const QString& root) {
  DataFileSettings s;
  s.folder = DataFolderPath(config);
  s.pattern = datafile::DataFileNamePattern(config.item(root + QLatin1String(CollectorKeys::kFileNameFormat)));
  // The number of entries reserved per file; a value that is no whole number from 1 to 10,000,000
  // would fail every fill (or reserve memory without end), so the writer's default stands in.
  double points = 0;
  const QString pointsKey = root + QLatin1String(CollectorKeys::kPointsPerFile);
  const QString pointsText = config.item(pointsKey);
  if (parseNumericText(pointsText, &points) && points >= 1 && points <= 1e7 && points == static_cast<int>(points)) {
    s.pointsPerFile = static_cast<int>(points);
  } else {
    s.warnings << QStringLiteral("WARNING: %1 holds '%2', not a whole number from 1 to 10000000; %3 is used")
                      .arg(pointsKey, pointsText)
                      .arg(kDefaultPointsPerFile);
  }
  s.containsServer = config.item(root + QLatin1String(CollectorKeys::kContainsServer));
  s.delimiter = config.item(root + QLatin1String(CollectorKeys::kDelimiter));
  const QString cacheKey = QString::fromLatin1(ImporterKeys::kCacheFileCacheMb);
  if (config.ItemExists(cacheKey)) {
    double megabytes = 0;
    const QString text = config.item(cacheKey);
    if (parseNumericText(text, &megabytes) && megabytes >= 0 && megabytes < 1e6) {
      s.fileCacheBytes = static_cast<std::size_t>(megabytes * 1024 * 1024);
    } else {
      s.warnings << QStringLiteral("WARNING: %1 holds '%2', not a number of megabytes; 256 is used").arg(cacheKey, text);
    }
  }
  return s;
}

SourceTagParts SourceTagParts::Of(const QString& sourceTag, const QString& delimiter, const QString& containsServer) {
  SourceTagParts parts;
  const qsizetype at = delimiter.isEmpty() ? -1 : sourceTag.indexOf(delimiter);
  const bool split = at > 0;
  if (split) parts.node = sourceTag.left(at);
  if (containsServer == QLatin1String("NO") && split) {
    parts.tag = sourceTag.mid(at + delimiter.size());
  } else {
    parts.tag = sourceTag;
  }
  return parts;
}

}  // namespace qor
