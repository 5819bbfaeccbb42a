#pragma once
// The "check" and "save" commands the importer's configuration dialogs share, with their messages
// through the program's message box handler:
//   ReportApplied(program, applied)  applied as is; False also shows "Unable to apply settings"
//   SaveApplied(program, applied)    after a good check, SaveConfiguration with "Saved successfully"
//                                    or "Unable to save configuration"; False when either failed
namespace qor {

class ImporterProgram;

bool ReportApplied(ImporterProgram& program, bool applied);
bool SaveApplied(ImporterProgram& program, bool applied);

}  // namespace qor
