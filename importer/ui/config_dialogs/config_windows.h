#pragma once
// The importer's configuration and service windows as the main window's menus open them. Each
// function builds the window with the main window as parent and shows it the way the menu table
// says: modal (loaded, shown, unloaded when it closes, so nothing survives between openings)
// unless stated otherwise.
//
//   "&Connection to Zintra"             OpenCommonConfigZintra
//   "Co&llector Configuration"          OpenCommonConfigCollector
//   "&Source Configuration"             OpenCustomConfig
//   "Automated &Import Configuration"   OpenCommonConfigNTSvc
//   "&Advanced Configuration"           OpenCommonConfigAdvanced
//   "&Activity Log View"                OpenCommonNTActivity  (modeless, a new window each time)
//   "&Status And Control"               OpenCommonNTControl
//   "&Source Read Test"                 OpenCommonTestSource
//
// The service windows talk to systemd (systemctl, never blocking the window for long) unless a
// ServiceControl is given; a given one must outlive the window.
// Messages go through the program's message box handler: the main window sets its presenter.
// Saving a password-protected configuration asks for the password only while a
// ConfigPasswordSeam (config_password_seam.h) is alive; the main window keeps one.
class QWidget;

namespace qor {

class ImporterProgram;
class ServiceControl;

void OpenCommonConfigZintra(ImporterProgram& program, QWidget* parent);
void OpenCommonConfigCollector(ImporterProgram& program, QWidget* parent);
void OpenCustomConfig(ImporterProgram& program, QWidget* parent);
void OpenCommonConfigNTSvc(ImporterProgram& program, QWidget* parent);
void OpenCommonConfigAdvanced(ImporterProgram& program, QWidget* parent);
void OpenCommonNTControl(ImporterProgram& program, QWidget* parent);
void OpenCommonNTControl(ImporterProgram& program, QWidget* parent, ServiceControl& control);
// Modeless: returns the window, which deletes itself when closed.
QWidget* OpenCommonNTActivity(ImporterProgram& program, QWidget* parent);
QWidget* OpenCommonNTActivity(ImporterProgram& program, QWidget* parent, ServiceControl& control);
void OpenCommonTestSource(ImporterProgram& program, QWidget* parent);

}  // namespace qor
