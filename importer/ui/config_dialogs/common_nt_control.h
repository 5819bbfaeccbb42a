#pragma once
// CommonNTControl: the importer's service status window, the shared ServiceStatusWindow set up
// from the importer's configuration: it watches the service named by OPTIONS\INSTANCE_SERVICE_NAME,
// refreshed every OPTIONS\REFRESH_STATUS_SECONDS (1..99) seconds, caption "NT Service Status And
// Control", frame "Automated Import Service", help topic 12047.
#include <memory>

#include "common/ui/service_status_window.h"

namespace qor {

class ImporterProgram;

class CommonNTControl : public ServiceStatusWindow {
  Q_OBJECT

 public:
  // control: the service manager to ask; it must outlive the window.
  CommonNTControl(ImporterProgram& program, ServiceControl& control, QWidget* parent = nullptr);
  // The window keeps the manager.
  CommonNTControl(ImporterProgram& program, std::unique_ptr<ServiceControl> control, QWidget* parent = nullptr);

  static ServiceWindowSetup SetupOf(ImporterProgram& program);
};

}  // namespace qor
