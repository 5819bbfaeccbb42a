#include "importer/core/driver/custom_source_port.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/config/qor_configuration.h"
#include "common/importer_config_keys.h"

namespace qor {

CustomSourcePort::CustomSourcePort(SourceServices services) : config_(services.config), source_(std::move(services)) {}

bool CustomSourcePort::FolderReachable() const {
  if (source_.cacheFilled()) return true;  // served from the value list, no file is read
  const QString folder = config_->item(QString::fromLatin1(ImporterKeys::kM30871Path)).trimmed();
  const QFileInfo info(folder);
  return !folder.isEmpty() && info.isDir() && info.isReadable() && QDir(folder).isReadable();
}

bool CustomSourcePort::CacheFill(bool* executionError) {
  if (!FolderReachable()) {
    *executionError = true;
    return true;  // a connection error, not "no data": the driver retries
  }
  return source_.CacheFill(executionError);
}

SourceValue CustomSourcePort::GetDoubleResult(bool* executionError) {
  if (!FolderReachable()) {
    *executionError = true;
    return SourceValue();
  }
  return source_.GetDoubleResult(executionError);
}

SourceValue CustomSourcePort::GetTextResult(bool* executionError) {
  if (!FolderReachable()) {
    *executionError = true;
    return SourceValue();
  }
  return source_.GetTextResult(executionError);
}

}  // namespace qor
