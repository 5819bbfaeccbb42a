#pragma once
// The configuration the source side reads. The collector keys live under the collector key root,
// the letter "M" followed by COLLECTOR_OPTIONS\COLLECTOR_ID (M52904 for the default collector,
// CollectorKeyRoot); the data folder and the parsed-file bound are the importer's own keys.
// Reading an undeclared key raises QorError 10781 (QorConfiguration).
#include <QString>
#include <QStringList>

#include "common/collector_config_keys.h"
#include "foundation/datafile/file_name_pattern.h"

namespace qor {

class QorConfiguration;

// The data folder M30871\PATH as the source side uses it: ending in "/".
QString DataFolderPath(const QorConfiguration& config);

// The settings one fill of the value list follows.
struct DataFileSettings {
  static constexpr int kDefaultPointsPerFile = 60;

  QString folder;                       // M30871\PATH, ending in "/"
  datafile::DataFileNamePattern pattern;
  int pointsPerFile = kDefaultPointsPerFile;
  QString containsServer;               // SOURCETAG_CONTAINS_SERVER as stored
  QString delimiter;                    // SOURCETAG_DELIMITER
  std::size_t fileCacheBytes = std::size_t(256) << 20;
  QStringList warnings;                 // settings that held no usable value, and what is used instead

  static DataFileSettings Read(const QorConfiguration& config, const QString& collectorRoot);
};

// How a source tag names its node and tag in the data files.
struct SourceTagParts {
  QString node;  // before the first delimiter; empty when there is none or it stands first
  QString tag;   // the tag unchanged unless containsServer is exactly "NO": then the part after the delimiter
  static SourceTagParts Of(const QString& sourceTag, const QString& delimiter, const QString& containsServer);
};

}  // namespace qor
