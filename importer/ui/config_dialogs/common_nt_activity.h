#pragma once
// CommonNTActivity ("NT Service Activity View for '<service>'"): the importer's service activity
// view, the shared ServiceActivityWindow set up from the importer's configuration: the tail of the
// service's current log re-read every OPTIONS\REFRESH_LOG_SECONDS seconds (OPTIONS\REFRESH_LOGSIZE
// bytes), the state of the service named by OPTIONS\INSTANCE_SERVICE_NAME, help topic 12049.
// Modeless; several may be open.
#include <memory>

#include "common/ui/service_activity_window.h"

namespace qor {

class ImporterProgram;

class CommonNTActivity : public ServiceActivityWindow {
  Q_OBJECT

 public:
  CommonNTActivity(ImporterProgram& program, ServiceControl& control, QWidget* parent = nullptr);
  CommonNTActivity(ImporterProgram& program, std::unique_ptr<ServiceControl> control, QWidget* parent = nullptr);

  static ServiceWindowSetup SetupOf(ImporterProgram& program);
};

}  // namespace qor
