/*
 * Small builders shared by the configuration windows. One lays out a toolbar above a padded body,
 * others make framed groups and named line edits, and HelpOf wraps the program's help opener as a
 * callable.
 */
#include "importer/ui/config_dialogs/window_parts.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "importer/core/program/importer_program.h"

namespace qor {

HelpOpener HelpOf(ImporterProgram& program) {
  // The lambda captures the program by reference, so it is valid only while that program exists.
  return [&program](const QString& topic) { program.ShowHelpTopic(topic); };
}

QVBoxLayout* WindowBody(QDialog* window, QToolBar* toolbar) {
  auto* layout = new QVBoxLayout(window);
  // There is no top, left or right margin, so the toolbar runs edge to edge; the only outer margin
  // is 10 pixels at the bottom.
  layout->setContentsMargins(0, 0, 0, 10);
  layout->setSpacing(6);
  layout->addWidget(toolbar);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 4, 10, 0);
  body->setSpacing(8);
  // A stretch factor of 1 gives the body all the extra height when the window grows.
  layout->addLayout(body, 1);
  return body;
}

QGroupBox* Frame(const QString& caption, QWidget* parent) { return new QGroupBox(caption, parent); }

QLineEdit* TextField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  return field;
}

QLineEdit* NumberField(const QString& name, QWidget* parent, int width) {
  QLineEdit* field = TextField(name, parent);
  field->setFixedWidth(width);
  // Right alignment lines numbers up by their last digit.
  field->setAlignment(Qt::AlignRight);
  return field;
}

}  // namespace qor
