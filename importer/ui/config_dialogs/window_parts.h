#pragma once
// Small pieces the importer's configuration windows are built from: the body layout under the
// toolbar, framed groups, named fields and the help opener of the program.
#include <QString>

#include "common/ui/config_password_dialogs.h"

class QBoxLayout;
class QDialog;
class QGroupBox;
class QLineEdit;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace qor {

class ImporterProgram;

// The program's ShowHelpTopic.
HelpOpener HelpOf(ImporterProgram& program);

// The window's layout: the toolbar across the top, then the returned body with margins.
QVBoxLayout* WindowBody(QDialog* window, QToolBar* toolbar);

QGroupBox* Frame(const QString& caption, QWidget* parent);
QLineEdit* TextField(const QString& name, QWidget* parent);
// A short right-aligned field for a number.
QLineEdit* NumberField(const QString& name, QWidget* parent, int width = 64);

}  // namespace qor
