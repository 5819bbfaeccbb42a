#pragma once
// TestConnectionToZintra: the main window's "Test Connection to Zintra". Initialises a connection
// manager from the configuration (failure: "Unable to init Zintra Connection Manager"), prepares a
// root-schema connection and opens it as an interactive import does (the activity list shows
// "Connecting to Zintra server ..." and the outcome); an open connection is closed again at once.
// A failure shows "Error :" and the error text, titled "Failed to connect to Zintra". Both
// messages go through the program's message box handler with the exclamation icon. True when the
// host was reached.
namespace qor {

class ImporterProgram;

bool TestConnectionToZintra(ImporterProgram& program);

}  // namespace qor
