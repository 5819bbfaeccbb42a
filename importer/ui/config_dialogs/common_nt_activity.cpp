/*
 * Builds a service activity window for the importer. SetupOf reads the service window settings
 * from the program's configuration and packs the name, caption, help, folders, log, message box
 * and refresh intervals into a ServiceWindowSetup. Both constructors hand that setup to
 * ServiceActivityWindow; one passes ownership of the control and the other passes a reference.
 */
#include "importer/ui/config_dialogs/common_nt_activity.h"

#include "foundation/service/service_control.h"
#include "importer/core/program/importer_program.h"
#include "importer/dialogs/service_window_settings.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {

ServiceWindowSetup CommonNTActivity::SetupOf(ImporterProgram& program) {
  const ServiceWindowSettings settings = ServiceWindowSettings::Read(program.config());
  ServiceWindowSetup setup;
  setup.objectName = QStringLiteral("CommonNTActivity");
  setup.caption = ServiceWindows::ActivityCaption(settings.serviceName);
  setup.serviceName = settings.serviceName;
  setup.helpTopic = QLatin1String(ServiceWindows::kActivityHelpTopic);
  setup.programFolder = program.programFolder();
  setup.programName = program.programName();
  // The setup keeps pointers to the program's log and message box, so the program must outlive the
  // window.
  setup.log = &program.log();
  setup.msgBox = &program.msgBox();
  setup.help = HelpOf(program);
  setup.statusSeconds = settings.statusRefreshSeconds;
  setup.logSeconds = settings.logRefreshSeconds;
  setup.logBytes = settings.logRefreshBytes;
  return setup;
}

CommonNTActivity::CommonNTActivity(ImporterProgram& program, std::unique_ptr<ServiceControl> control,
                                   QWidget* parent)
    : ServiceActivityWindow(SetupOf(program), std::move(control), parent) {}

CommonNTActivity::CommonNTActivity(ImporterProgram& program, ServiceControl& control, QWidget* parent)
    : ServiceActivityWindow(SetupOf(program), control, parent) {}

}  // namespace qor
