#pragma once
// The collector's two service windows, the shared service windows set up from the collector's
// settings: the service is the one named by the proxy's OPTIONS\INSTANCE_SERVICE_NAME, the refresh
// settings are COLLECTOR_OPTIONS\REFRESH_STATUS_SECONDS (1..99, not a number: 99),
// REFRESH_LOG_SECONDS and REFRESH_LOGSIZE (defaults 2 and 4096), and the log shown is the one the
// collector's service names in "m52904.log_handle" in the program folder.
//   CommonCollectorNTControl   "<service> - NT Service Status and Control", help topic 12427, with
//                              the note that starting and stopping a service needs an administrator
//   CommonCollectorNTActivity  "<service> - NT Service Activity View", help topic 12426
#include <memory>

#include "common/ui/service_activity_window.h"
#include "common/ui/service_status_window.h"

namespace qor {

class CollectorProgram;

class CommonCollectorNTControl : public ServiceStatusWindow {
  Q_OBJECT
 public:
  static constexpr const char* kHelpTopic = "12427";
  CommonCollectorNTControl(CollectorProgram& program, ServiceControl& control, QWidget* parent = nullptr);
  static ServiceWindowSetup SetupOf(CollectorProgram& program);
};

class CommonCollectorNTActivity : public ServiceActivityWindow {
  Q_OBJECT
 public:
  static constexpr const char* kHelpTopic = "12426";
  CommonCollectorNTActivity(CollectorProgram& program, ServiceControl& control, QWidget* parent = nullptr);
  static ServiceWindowSetup SetupOf(CollectorProgram& program);
};

}  // namespace qor
