#pragma once
// NtServiceProgram: the importer's service mode without a display ("m30871 NTSERVICE"). It builds
// the importer's program object (ImporterProgram: log with the postfix "_ntservice", silent
// message boxes, the configuration beside the program, secrets), runs the start-up, then the
// one-minute scheduler: every due tick re-reads the configuration and runs one real,
// service-like import (RunCompleteImport), then logs "Going to Sleep mode. Will next wake up at :
// ...".
// SIGTERM or SIGINT stops it: an import in progress stops at the next slot boundary (nothing
// more stored for the unfinished facility, no last run past unfinished work), the stop is logged
// and run() returns 0. A configuration that cannot be read at start-up ends it with 1.
#include <QString>
#include <cstdint>
#include <functional>

#include "common/program_identity.h"
#include "foundation/core/clock.h"

namespace qor {

struct NtServiceOptions {
  QString programFolder;  // empty: M30871_HOME, else the executable's folder
  QString programName = QString::fromLatin1(ImporterIdentity::kProgramName);
  const Clock* clock = nullptr;  // null: the system clock
  // How imports wait between attempts (tests shorten it); empty: the thread sleeps.
  std::function<void(int64_t milliseconds)> sleep;
};

class NtServiceProgram {
 public:
  explicit NtServiceProgram(NtServiceOptions options = {}) : options_(std::move(options)) {}

  // Needs a QCoreApplication; returns the process exit code.
  int run(const QString& commandLine);

 private:
  NtServiceOptions options_;
};

}  // namespace qor
