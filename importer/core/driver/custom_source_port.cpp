/*
 * Wraps CustomSource so that a cache fill or a result read first checks the data folder and, when
 * the folder is unreachable, sets executionError instead of asking the source. Every other call
 * passes straight through.
 */
#include "importer/core/driver/custom_source_port.h"

namespace qor {

CustomSourcePort::CustomSourcePort(SourceServices services) : source_(std::move(services)) {}

bool CustomSourcePort::FolderReachable() { return source_.DataFolderReachable(); }

bool CustomSourcePort::CacheFill(bool* executionError) {
  if (!FolderReachable()) {
    *executionError = true;
    return true;  // a connection error, not "no data": the driver retries
  }
  return source_.CacheFill(executionError);
}

// An unreachable folder gives a default SourceValue with executionError set, and the source is
// never asked.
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
