#pragma once
// CommonDefUpload: registers a collector definition package (a zip archive "*.g2_Server_lu") in the
// host's root schema: the definition's help file and browser plug-in as two FILES rows, the
// g2_Server_LU row and one g2_LU_F_LU row per feature.
//
// UploadDefinition(path) connects to QORROOT, extracts "collector", "locale", "version" and
// "definition.xml" into the program folder's "temp" folder, reads the identity (ID, LOC, VER;
// definition_identity.h), refuses a definition that is already registered, extracts "help.chm"
// and "Browser.exe" into temp/ID/LOC/VER/, checks definition.xml whole (definition_xml.h), then
// stores both files (directory ID-LOC-VER, names "help.chm" and "browser.exe") and inserts the
// definition rows (definition_rows.h). Only those six members are ever read from the archive.
// The writes are one transaction on the one root connection: whatever fails, the host is left
// as it was before the upload (an existing FILES row that was overwritten gets its data back).
//
// Every failure shows its message through the message boxes (the context's log at level 0 when
// it has none), writes "ERROR: UploadCurrentDefinition() ..." with the detail to the log and
// answers false; problem() holds that detail. Success writes the activity line "Upload
// Successful" (level 0) and answers true; uploaded() says what was stored. Extracted files stay
// in the temp folders.
//
// UploadCurrentDefinition() is the window's menu command: it connects first, then asks for the
// package through choosePackage (a file-open dialog with kChooserTitle and kChooserFilter,
// starting in the program folder); no answer ends it with false and no message. The busy hook
// is told true while the upload works and false at the end, whatever happens. The caller shows
// "Failed to upload" and logs "Upload Failed." on false.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "importer/target/connection/open_connection.h"
#include "importer/target/definition_upload/definition_identity.h"
#include "importer/target/host_context.h"

namespace qor {

namespace db {
class Connection;
}

class CommonDefUpload {
 public:
  static constexpr const char* kChooserTitle = "Please Locate your new Definition File.";
  static constexpr const char* kChooserFilter = "G2_Server_LU Files |*.g2_Server_lu";

  struct Seams {
    // The chosen package's path; empty when the user chose none. The argument is the start folder.
    std::function<QString(const QString& startFolder)> choosePackage;
    // The hourglass cursor on (true) and off (false).
    std::function<void(bool busy)> setBusy;
  };

  struct Uploaded {
    DefinitionIdentity identity;
    QString helpFileId;
    QString browserFileId;
    int featureCount = 0;
  };

  CommonDefUpload(HostContext context, OpenConnectionContext openContext, Seams seams = {});

  bool UploadCurrentDefinition();
  bool UploadDefinition(const QString& packagePath);

  const QString& problem() const { return problem_; }
  const Uploaded& uploaded() const { return uploaded_; }
  // The program folder's "temp" folder.
  QString tempFolder() const;

 private:
  class BusyCursor;

  std::unique_ptr<db::Connection> ConnectToRoot();
  bool UploadPackage(db::Connection& root, const QString& packagePath);
  bool StoreDefinition(db::Connection& root, const DefinitionIdentity& identity, const QString& definitionFolder);
  // Shows the message, logs the detail; always false.
  bool Fail(const QString& message, const QString& detail, int buttons = 0,
            const std::optional<QString>& title = std::nullopt);

  HostContext context_;
  OpenConnectionContext openContext_;
  Seams seams_;
  QString problem_;
  Uploaded uploaded_;
};

}  // namespace qor
