// m30871ctl upload-definition: the main window's "Upload definition file to Zintra" with the
// package named on the command line.
#include <QFileInfo>

#include "importer/target/definition_upload/common_def_upload.h"
#include "tools/m30871ctl/ctl_commands.h"
#include "tools/m30871ctl/ctl_program.h"

namespace qor::ctl {

const CommandInfo kUploadDefinition{
    QStringLiteral("upload-definition"),
    QStringLiteral("PACKAGE"),
    QStringLiteral("Registers a collector definition package (*.g2_Server_lu) in the host's root schema."),
    QStringLiteral("Reads the members collector, locale, version, definition.xml, help.chm and Browser.exe of the\n"
                   "zip archive PACKAGE (nothing else in it), stores help.chm and browser.exe in FILES and inserts\n"
                   "the g2_Server_LU row and the g2_LU_F_LU features, all in one transaction: on any failure the\n"
                   "host is left as it was. A definition already registered (same collector, locale and version)\n"
                   "is refused. The members are extracted into temp/ of the program folder."),
    {},
    1};

// Runs the importer's definition upload on the named package, with its activity lines echoed to
// standard output, and prints what was registered.
int RunUploadDefinition(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kUploadDefinition, args, env, &code);
  if (!parsed) return code;
  // The package path is made absolute against the current directory before the program starts.
  const QString package = QFileInfo(parsed->positional().front()).absoluteFilePath();
  CtlProgram program(env);
  if (!program.Start(CommandLineForLog(kUploadDefinition, args))) return Exit::kFailed;

  ImporterProgram& importer = program.importer();
  QTextStream& out = program.out();
  // The activity lines (connecting, "Upload Successful") are printed as well as logged.
  const ActivityLine activity = importer.activity().line();
  // Wraps the importer's activity line: each line is passed on first, then printed.
  const ActivityLine printed = [&out, activity](const QString& line, int level) {
    activity(line, level);
    out << line << Qt::endl;
  };
  QorLoggerTXT& log = program.log();
  // The context gets a log writer and the printing activity line. The log lambda holds a reference
  // to program.log(), which lives as long as program.
  HostContext context(program.config(), program.secrets(), program.clock(), importer.values(),
                      [&log](const QString& line, int level) { log.WriteLog(line, level); }, printed);
  context.msgBox = &program.msgBox();
  context.programFolder = program.folder();
  OpenConnectionContext open = importer.openConnectionContext(false);
  // Activity from opening the connection goes through the same printing wrapper.
  open.logActivity = printed;

  CommonDefUpload upload(std::move(context), std::move(open));
  // On failure, "Upload Failed." is logged and the uploader's problem text is appended to the
  // failure message.
  if (!upload.UploadDefinition(package)) {
    importer.LogActivity(QStringLiteral("Upload Failed."), 0);
    return Fail(env, kUploadDefinition, QStringLiteral("Upload Failed. ") + upload.problem());
  }
  const CommonDefUpload::Uploaded& u = upload.uploaded();
  // For example: "Definition X (locale en, version 2) registered: help.chm as FILES 7, browser.exe
  // as FILES 8, 3 feature(s)."
  out << "Definition " << u.identity.id << " (locale " << u.identity.locale << ", version " << u.identity.version
      << ") registered: help.chm as FILES " << u.helpFileId << ", browser.exe as FILES " << u.browserFileId << ", "
      << u.featureCount << " feature(s)." << Qt::endl;
  return Exit::kOk;
}

}  // namespace qor::ctl
