/*
 * Registers a packaged definition on the host. It connects to the root schema and unpacks named
 * package members into a temp folder below the program folder. It reads the collector id, locale
 * and version and refuses a definition already listed in G2_SERVER_LU. It then stores help.chm and
 * Browser.exe as FILES rows and inserts the definition rows in one transaction. Every failure goes
 * through Fail, which keeps the detail in problem_, logs it, and shows or logs the message;
 * uploaded_ is filled only after a commit.
 */
#include "importer/target/definition_upload/common_def_upload.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/target/definition_upload/blob_io.h"
#include "importer/target/definition_upload/definition_package.h"
#include "importer/target/definition_upload/definition_rows.h"
#include "importer/target/definition_upload/definition_xml.h"

namespace qor {
namespace {

const QString kFailedId = QLatin1String(kFailedFileId);
const QString kBadXml = QStringLiteral("Could not read XML File. G2_Server_LU file is in an incorrect state.");
const QString kBadIdentity =
    QStringLiteral("There was an error Reading the collector, locale, or version definition files. ");
const QString kNotInserted = QStringLiteral(" Could not insert recordes into g2_lu or g2_lu_f_lu.");

// The members read before the definition is known, into the temp folder itself.
const char* const kSmallMembers[] = {"collector", "definition.xml", "locale", "version"};

// Rolls the upload's writes back unless they were committed.
class UploadTransaction {
 public:
  explicit UploadTransaction(db::Connection& connection) : connection_(connection) {}
  // Destruction rolls back any begun, uncommitted transaction, so each early return out of
  // StoreDefinition undoes the file rows already stored.
  ~UploadTransaction() { rollback(); }
  bool begin() { return begun_ = connection_.beginTransaction(); }
  bool commit() { return committed_ = connection_.commit(); }
  // Before a message is shown, so that no lock is held while the user reads it.
  void rollback() {
    if (begun_ && !committed_) connection_.rollback();
    // Clearing begun_ makes a second rollback, such as the destructor's after an explicit one, do
    // nothing.
    begun_ = false;
  }

 private:
  db::Connection& connection_;
  bool begun_ = false;
  bool committed_ = false;
};

// Whether path lies inside folder (both made absolute and clean).
bool IsInside(const QString& path, const QString& folder) {
  // With temp /app/temp, /app/temp/A/en/1 is inside; /app/temp/../x cleans to /app/x and is not;
  // temp itself is not either, because a '/' must follow the folder's path.
  const QString inner = QDir::cleanPath(QDir(path).absolutePath());
  const QString outer = QDir::cleanPath(QDir(folder).absolutePath());
  return inner.startsWith(outer + QLatin1Char('/'));
}

}  // namespace

class CommonDefUpload::BusyCursor {
 public:
  explicit BusyCursor(const std::function<void(bool)>& setBusy) : setBusy_(setBusy) {
    if (setBusy_) setBusy_(true);
  }
  ~BusyCursor() {
    if (setBusy_) setBusy_(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  // This holds a reference, so the function must outlive the cursor; here it is the member
  // seams_.setBusy.
  const std::function<void(bool)>& setBusy_;
};

CommonDefUpload::CommonDefUpload(HostContext context, OpenConnectionContext openContext, Seams seams)
    : context_(std::move(context)), openContext_(std::move(openContext)), seams_(std::move(seams)) {}

QString CommonDefUpload::tempFolder() const { return QDir(context_.programFolder).filePath(QStringLiteral("temp")); }

bool CommonDefUpload::Fail(const QString& message, const QString& detail, int buttons,
                           const std::optional<QString>& title) {
  // When a detail is given, it is what problem_ and the log keep; the user sees only the message.
  problem_ = detail.isEmpty() ? message : detail;
  context_.Log(QStringLiteral("ERROR: UploadCurrentDefinition() ") + problem_, 0);
  if (context_.msgBox) {
    context_.msgBox->QorMsgBox(message, buttons, title);
  } else {
    context_.Log(message, 0);
  }
  return false;
}

std::unique_ptr<db::Connection> CommonDefUpload::ConnectToRoot() {
  // A null connection means the settings were refused, which is what the detail below records.
  std::unique_ptr<db::Connection> connection = context_.PrepareRootConnection();
  if (!connection) {
    Fail(QStringLiteral("Unable to init Zintra Connection Manager"),
         QStringLiteral("the ZINTRA\\ZINTRA_CONNECTION_* settings are refused"), MsgBox::kExclamation);
    return nullptr;
  }
  QString errorText;
  if (!OpenConnection(*connection, errorText, openContext_)) {
    Fail(QStringLiteral("Error :\n") + errorText, errorText, MsgBox::kExclamation,
         QStringLiteral("Failed to connect to Zintra"));
    return nullptr;
  }
  return connection;
}

bool CommonDefUpload::UploadCurrentDefinition() {
  problem_.clear();
  // Cleared first so that a failed call never reports the previous upload.
  uploaded_ = {};
  const std::unique_ptr<db::Connection> root = ConnectToRoot();
  if (!root) return false;
  // The connection is made before the chooser runs, so no file is asked for when the host cannot
  // be reached. With no chooser seam, or an empty choice, only problem_ is set and no message is
  // shown.
  const QString path = seams_.choosePackage ? seams_.choosePackage(context_.programFolder) : QString();
  if (path.isEmpty()) {
    problem_ = QStringLiteral("no definition file was chosen");
    return false;
  }
  return UploadPackage(*root, path);
}

bool CommonDefUpload::UploadDefinition(const QString& packagePath) {
  problem_.clear();
  uploaded_ = {};
  const std::unique_ptr<db::Connection> root = ConnectToRoot();
  if (!root) return false;
  return UploadPackage(*root, packagePath);
}

bool CommonDefUpload::UploadPackage(db::Connection& root, const QString& packagePath) {
  const BusyCursor busy(seams_.setBusy);
  const QString temp = tempFolder();
  const auto extractFailed = [this](const PackageError& error, const QString& folder) {
    return Fail(error.text() + QStringLiteral(" Could not extract files to ") + folder, error.text());
  };
  // mkpath also succeeds when the folder already exists, so an existing temp folder is reused.
  if (!QDir().mkpath(temp)) {
    return extractFailed({PackageErrorNumber::kCannotWrite, QStringLiteral("Cannot create the folder ") + temp}, temp);
  }

  // Only the six members named here are ever taken from the archive, each to a path of our own.
  DefinitionPackage package;
  if (!package.open(packagePath)) return extractFailed(package.lastError(), temp);
  // collector, locale and version are read right below; definition.xml waits in temp until
  // StoreDefinition reads it.
  for (const char* member : kSmallMembers) {
    const QString name = QLatin1String(member);
    if (!package.extract(name, QDir(temp).filePath(name))) return extractFailed(package.lastError(), temp);
  }

  DefinitionIdentity identity;
  const std::pair<const char*, QString*> parts[] = {
      {"collector", &identity.id}, {"locale", &identity.locale}, {"version", &identity.version}};
  for (const auto& [member, value] : parts) {
    // A file with no value gives nullopt, which aborts before any folder is made.
    const std::optional<QString> read = FirstValueOfTextFile(QDir(temp).filePath(QLatin1String(member)));
    if (!read) return Fail(kBadIdentity, QStringLiteral("the package's %1 file holds no value").arg(QLatin1String(member)));
    *value = *read;
  }
  // The three values become folder names below temp: none may lead out of it.
  const std::pair<const char*, const QString*> named[] = {
      {"collector id", &identity.id}, {"locale", &identity.locale}, {"version", &identity.version}};
  for (const auto& [what, value] : named) {
    const QString problem = FolderNameProblem(*value);
    if (!problem.isEmpty()) {
      const QString detail =
          QStringLiteral("the definition's %1 '%2' cannot be used: %3").arg(QLatin1String(what), *value, problem);
      return Fail(QStringLiteral("The definition file is not valid: its %1 '%2' must not be empty nor hold \"/\", "
                                 "\"\\\", \"..\" or control characters. Operation Aborted.")
                      .arg(QLatin1String(what), *value),
                  detail);
    }
  }
  context_.Log(QStringLiteral("Definition file %1: collector %2, locale %3, version %4")
                   .arg(packagePath, identity.id, identity.locale, identity.version),
               1);

  // The query binds the identity as positional values, so identity text never becomes part of the
  // SQL.
  db::Query existing(root);
  if (!existing.exec(QStringLiteral("Select lu_ID from G2_SERVER_LU where LU_ID = ? and LU_LOCALE_ID = ? and "
                                    "LU_Version = ?"),
                     {identity.id, identity.locale, identity.version})) {
    return Fail(kBadIdentity, existing.lastError().text());
  }
  if (existing.next()) {
    return Fail(QStringLiteral("Definition already exists. Operation Aborted."),
                QStringLiteral("definition %1 is already registered").arg(identity.directoryName()));
  }

  // Example: collector A, locale en and version 1 give temp/A/en/1; IsInside rechecks the joined
  // path after the name checks above.
  const QString definitionFolder = QDir(temp).filePath(identity.id + QLatin1Char('/') + identity.locale +
                                                       QLatin1Char('/') + identity.version);
  if (!IsInside(definitionFolder, temp) || !QDir().mkpath(definitionFolder)) {
    return extractFailed(
        {PackageErrorNumber::kCannotWrite, QStringLiteral("Cannot create the folder ") + definitionFolder},
        definitionFolder);
  }
  // The large members go to the definition's own folder, where StoreDefinition reads them.
  for (const char* member : {"help.chm", "Browser.exe"}) {
    const QString name = QLatin1String(member);
    if (!package.extract(name, QDir(definitionFolder).filePath(name))) {
      return extractFailed(package.lastError(), definitionFolder);
    }
  }
  return StoreDefinition(root, identity, definitionFolder);
}

bool CommonDefUpload::StoreDefinition(db::Connection& root, const DefinitionIdentity& identity,
                                      const QString& definitionFolder) {
  // The whole definition is checked before anything is written.
  QString why;
  // The XML is parsed before the transaction begins, so a bad file aborts with nothing written.
  const std::optional<DefinitionXml> definition =
      ReadDefinitionXml(QDir(tempFolder()).filePath(QStringLiteral("definition.xml")), &why);
  if (!definition) return Fail(kBadXml, why);

  UploadTransaction transaction(root);
  // abort answers Fail's false, so each failure after begin is a single return.
  const auto abort = [&](const QString& message, const QString& detail) {
    transaction.rollback();
    return Fail(message, detail);
  };
  if (!transaction.begin()) {
    return Fail(QStringLiteral("CHM File was not uploaded to the database properly."), root.lastError().text());
  }
  const QString directory = identity.directoryName();
  const QString helpId = StoreFileBlob(root, context_, QDir(definitionFolder).filePath(QStringLiteral("help.chm")),
                                       directory, QStringLiteral("help.chm"), &why);
  if (helpId == kFailedId) return abort(QStringLiteral("CHM File was not uploaded to the database properly."), why);
  // The name is passed in lower case, but StoreFileBlob upper-cases it, so the row is named
  // BROWSER.EXE.
  const QString browserId =
      StoreFileBlob(root, context_, QDir(definitionFolder).filePath(QStringLiteral("Browser.exe")), directory,
                    QStringLiteral("browser.exe"), &why);
  if (browserId == kFailedId) {
    return abort(QStringLiteral("Browser File was not uploaded to the database properly. Action Aborted"), why);
  }
  db::DbError error;
  // Commit is tried only after InsertDefinitionRows succeeds, and both failures share one message.
  if (!InsertDefinitionRows(root, identity, *definition, helpId, browserId, &error) || !transaction.commit()) {
    // When error is still unset, as after a failed commit, the connection's own error is used.
    if (!error.isSet()) error = root.lastError();
    return abort(error.text() + kNotInserted, error.text());
  }

  // Set only after the commit, so uploaded_ stays empty on any failure; the feature count is
  // narrowed to int.
  uploaded_ = Uploaded{identity, helpId, browserId, static_cast<int>(definition->features.size())};
  context_.Log(QStringLiteral("Definition %1 registered: help.chm as file %2, browser.exe as file %3, %4 feature(s)")
                   .arg(directory, helpId, browserId)
                   .arg(definition->features.size()),
               1);
  // Success is also shown as an activity line at level 0, beside the level-1 log entry above.
  context_.LogActivity(QStringLiteral("Upload Successful"), 0);
  return true;
}

}  // namespace qor
