#pragma once
// The places where an import would open a window. The windowed program plugs its dialogs in;
// without one (the service, the command-line tool) each seam is absent and the import does what
// the service mode does at that point:
//   ActivitySink          the activity list of the main window, attached to the program's
//                         ActivityLog (common/program/activity_log.h; without one LogActivity
//                         writes to the log only)
//   DateRangeChooser      the date-range windows (local and UTC); only asked by interactive imports
//                         that do not use fixed dates
//   VariablePicker        the variable picker of "import selected variables" (not offered)
//   SuperUserLogin        the host super-user login of a password-protected interactive import
//                         (skipped, as in service mode)
//   ConnectProgress       the connection progress window (target/connection/open_connection.h;
//                         connections open directly)
//   ConfigPasswordPrompt  the configuration password asked before saving (absent: saving a
//                         password-protected configuration is refused, nothing is written)
#include <QString>
#include <memory>
#include <optional>

#include "common/program/activity_log.h"
#include "foundation/core/date_time.h"

namespace qor {

class CommonVarGatherer;
class ConnectProgress;

namespace db {
class Connection;
}

struct DateRange {
  DateTime start;
  DateTime end;
};

class DateRangeChooser {
 public:
  virtual ~DateRangeChooser() = default;
  // The local date-range window; nullopt when the user cancels.
  virtual std::optional<DateRange> ChooseLocal(const CommonVarGatherer& gatherer) = 0;
  // The UTC date-range window, initialised with the collector's zone id and the two offsets;
  // the range it returns is the interactive start and end; nullopt when the user cancels.
  virtual std::optional<DateRange> ChooseUtc(int32_t collectorTimeZoneId, double collectorOffset,
                                             double interfaceOffset) = 0;
};

class VariablePicker {
 public:
  struct Result {
    bool cancelled = false;
    std::unique_ptr<CommonVarGatherer> gatherer;  // nullptr: "Nothing returned"
  };
  virtual ~VariablePicker() = default;
  // Opens the picker preloaded with the gathered variables, modally.
  virtual Result Pick(const CommonVarGatherer& gathered) = 0;
};

class SuperUserLogin {
 public:
  virtual ~SuperUserLogin() = default;
  // The user name that logged in on the root-schema connection; nullopt when cancelled.
  virtual std::optional<QString> Login(db::Connection& rootConnection) = 0;
};

class ConfigPasswordPrompt {
 public:
  virtual ~ConfigPasswordPrompt() = default;
  // Asks for the configuration password; True when the right one was given.
  virtual bool Ask(const QString& expectedPassword) = 0;
};

// The seams one import asks; every pointer may be null (no window for it).
struct ImportSeams {
  DateRangeChooser* dateRange = nullptr;
  VariablePicker* variablePicker = nullptr;
  SuperUserLogin* superUserLogin = nullptr;
  ConnectProgress* connectProgress = nullptr;
  ConfigPasswordPrompt* configPassword = nullptr;
};

}  // namespace qor
