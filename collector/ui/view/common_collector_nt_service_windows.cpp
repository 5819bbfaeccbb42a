/*
 * Builds the set-ups of the collector's two service windows. Both start from the same values taken
 * from the program and its collector settings, then add their own object name, caption and help
 * topic. Each constructor passes its set-up straight to the shared base window.
 */
#include "collector/ui/view/common_collector_nt_service_windows.h"

#include "collector/program/collector_program.h"
#include "collector/windows/collector_window_texts.h"
#include "foundation/service/service_control.h"

namespace qor {
namespace {

// Reads the refresh settings once for this set-up. The window copies those values and does not
// follow later changes to them.
ServiceWindowSetup CommonSetup(CollectorProgram& program) {
  const CollectorServiceWindowSettings settings = CollectorServiceWindowSettings::read(program.config());
  ServiceWindowSetup setup;
  setup.serviceName = program.serviceName();
  setup.programFolder = program.programFolder();
  setup.programName = program.programName();
  setup.log = &program.log();
  setup.msgBox = &program.core().msgBox();
  // Captures the program by reference, so the program must outlive any window built from this
  // set-up.
  setup.help = [&program](const QString& topic) { program.ShowHelpTopic(topic); };
  setup.statusSeconds = settings.statusSeconds;
  setup.logSeconds = settings.logSeconds;
  setup.logBytes = settings.logSize;
  return setup;
}

}  // namespace

// This is static because the constructor needs the finished set-up in its base initialiser, before
// the window itself exists.
ServiceWindowSetup CommonCollectorNTControl::SetupOf(CollectorProgram& program) {
  ServiceWindowSetup setup = CommonSetup(program);
  setup.objectName = QStringLiteral("CommonCollectorNTControl");
  setup.caption = CollectorWindowTexts::ControlCaption(setup.serviceName);
  setup.helpTopic = QLatin1String(kHelpTopic);
  setup.frameCaption = QStringLiteral("Collector Service");
  // Only the control window carries a frame caption and this note. The activity window's set-up
  // leaves both unset.
  setup.note = QStringLiteral("You must be a Windows Administrator in order to start or stop services");
  return setup;
}

CommonCollectorNTControl::CommonCollectorNTControl(CollectorProgram& program, ServiceControl& control, QWidget* parent)
    : ServiceStatusWindow(SetupOf(program), control, parent) {}

ServiceWindowSetup CommonCollectorNTActivity::SetupOf(CollectorProgram& program) {
  ServiceWindowSetup setup = CommonSetup(program);
  setup.objectName = QStringLiteral("CommonCollectorNTActivity");
  setup.caption = CollectorWindowTexts::ActivityCaption(setup.serviceName);
  setup.helpTopic = QLatin1String(kHelpTopic);
  return setup;
}

CommonCollectorNTActivity::CommonCollectorNTActivity(CollectorProgram& program, ServiceControl& control,
                                                     QWidget* parent)
    : ServiceActivityWindow(SetupOf(program), control, parent) {}

}  // namespace qor
