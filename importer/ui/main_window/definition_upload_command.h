#pragma once
// UploadDefinitionToZintra: the main window's "Upload definition file to Zintra". Connects to the
// host's root schema as an interactive import does, asks for the definition package in a file
// dialog ("Please Locate your new Definition File.", *.g2_Server_lu files, starting in the program
// folder) and registers it (CommonDefUpload: all or nothing). A failed upload shows "Failed to
// upload" (OK only, no icon) after the upload's own message and logs "Upload Failed."; choosing no
// file is not a failure: it logs that nothing was uploaded and shows nothing. True when the
// definition was registered.
#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace qor {

class ImporterProgram;

// Asks for the package to upload, starting in the given folder; empty when none was chosen.
using DefinitionFileChooser = std::function<QString(QWidget* owner, const QString& startFolder)>;

// The file dialog the upload asks with: title, *.g2_Server_lu filter, existing files only.
std::unique_ptr<QFileDialog> NewDefinitionFileDialog(QWidget* owner, const QString& startFolder);
// Shows that dialog modally.
QString ChooseDefinitionFile(QWidget* owner, const QString& startFolder);

// choose empty: ChooseDefinitionFile.
bool UploadDefinitionToZintra(ImporterProgram& program, QWidget* owner, const DefinitionFileChooser& choose = {});

}  // namespace qor
