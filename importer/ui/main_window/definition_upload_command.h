#pragma once
// UploadDefinitionToZintra: the main window's "Upload definition file to Zintra". Connects to the
// host's root schema as an interactive import does, asks for the definition package in a file
// dialog ("Please Locate your new Definition File.", *.g2_Server_lu files, starting in the program
// folder) and registers it (CommonDefUpload: all or nothing). A failed upload shows "Failed to
// upload" (OK only, no icon) after the upload's own message and logs "Upload Failed."; choosing no
// file is not a failure: it logs that nothing was uploaded and shows nothing. True when the
// definition was registered.
class QWidget;

namespace qor {

class ImporterProgram;

bool UploadDefinitionToZintra(ImporterProgram& program, QWidget* owner);

}  // namespace qor
