/*
 * Builds the importer's service status window. SetupOf fills a ServiceWindowSetup from the program
 * and from the service-window settings read from its configuration. Both constructors then pass
 * that setup to ServiceStatusWindow, one handing over ownership of the service manager and the
 * other lending it. SetupOf is static so it can run before the base class exists.
 */
#include "importer/ui/config_dialogs/common_nt_control.h"

#include "foundation/service/service_control.h"
#include "importer/core/program/importer_program.h"
#include "importer/dialogs/service_window_settings.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {

// The settings are read on every call, so each new window sees the configuration as it is at that
// moment. The setup holds pointers to the program's log and message box, not copies of them.
ServiceWindowSetup CommonNTControl::SetupOf(ImporterProgram& program) {
  const ServiceWindowSettings settings = ServiceWindowSettings::Read(program.config());
  ServiceWindowSetup setup;
  setup.objectName = QStringLiteral("CommonNTControl");
  setup.caption = QLatin1String(ServiceWindows::kControlCaption);
  setup.serviceName = settings.serviceName;
  setup.helpTopic = QLatin1String(ServiceWindows::kControlHelpTopic);
  setup.programFolder = program.programFolder();
  setup.programName = program.programName();
  setup.log = &program.log();
  setup.msgBox = &program.msgBox();
  setup.help = HelpOf(program);
  setup.statusSeconds = settings.statusRefreshSeconds;
  setup.frameCaption = QStringLiteral("Automated Import Service");
  return setup;
}

// The unique_ptr overload moves the manager into the base window. The reference overload below
// only borrows it, so the caller's manager must outlive the window.
CommonNTControl::CommonNTControl(ImporterProgram& program, std::unique_ptr<ServiceControl> control, QWidget* parent)
    : ServiceStatusWindow(SetupOf(program), std::move(control), parent) {}

CommonNTControl::CommonNTControl(ImporterProgram& program, ServiceControl& control, QWidget* parent)
    : ServiceStatusWindow(SetupOf(program), control, parent) {}

}  // namespace qor
