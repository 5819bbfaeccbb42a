#pragma once
// The front of an import (CommonGlobals): gathering the designated collector's facilities and
// variables with their last runs and lock dates, choosing the date range, and executing the loop.
//   RunImport = GatherVariables, ChooseDateRange, ExecuteImport
// Every refusal is reported (log line, message box through the handler, silent in service mode)
// and ends with ImportOutcome::NotRun. Interactive steps go through the window seams of the
// environment; where a seam is absent the service mode's behaviour applies (see import_seams.h).
// A fixed range (the command line's dates) behaves like OPTIONS\NOIU\ASKFORDATES\HIDE_UI "TRUE"
// with those dates.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "importer/core/driver/common_import.h"
#include "importer/core/driver/import_environment.h"

namespace qor {

enum class ImportOutcome {
  NotRun,                // nothing was imported (refused, nothing to import, cancelled dialog)
  Successful,            // "Import was successful."
  TerminatedWithErrors,  // "Import terminated with error(s)."
  Cancelled,             // stopped on request at a slot boundary
};

class ImportFront {
 public:
  static constexpr int kVersionHelpContext = 12230;

  ImportFront(const ImportEnvironment& env, ImportObserver observer = {});

  void setFixedRange(const std::optional<DateRange>& range) { fixedRange_ = range; }
  void setHelpFile(const QString& path) { helpFile_ = path; }

  ImportOutcome RunImport(bool testMode);
  ImportOutcome RunImportForSelectedVariables(bool testMode);
  std::optional<GatheredImport> GatherVariables();
  bool ChooseDateRange(GatheredImport& gathered);
  bool ChooseDateRangeUTC(GatheredImport& gathered);
  ImportOutcome ExecuteImport(GatheredImport& gathered, bool testMode);
  void CheckCollectorVersion();
  void ValidateCollectorVersion(const QString& version);

  // The counters of the last executed import.
  const ImportCounters& counters() const { return counters_; }

 private:
  bool ReportConnect(ImportHost::ConnectResult result, const QString& errorText);
  bool UseFixedDates(GatheredImport& gathered);
  // The interactive choice: the fixed dates when set, else the window behind ask().
  bool AskForRange(GatheredImport& gathered, const std::function<std::optional<DateRange>()>& ask);
  DateTime DefaultLastRun();
  void Log(const QString& text, int level) const { env_.LogActivity(text, level); }
  void Box(const QString& prompt, const std::optional<QString>& title = std::nullopt) const;

  ImportEnvironment env_;
  ImportObserver observer_;
  std::optional<DateRange> fixedRange_;
  QString helpFile_;
  ImportCounters counters_;
};

}  // namespace qor
