/*
 * Runs the "Upload definition file" command. A CommonDefUpload is built on the program's host and
 * connection contexts and two UI callbacks: one picks the package in a file dialog, the other
 * shows a wait cursor while the upload is busy. When UploadCurrentDefinition fails, the chosen
 * flag and the upload's problem text tell a cancelled choice apart from a real failure. Only a
 * real failure shows a message box and logs it.
 */
#include "importer/ui/main_window/definition_upload_command.h"

#include <QApplication>
#include <QFileDialog>

#include "importer/core/program/importer_program.h"
#include "importer/target/definition_upload/common_def_upload.h"

namespace qor {
namespace {

// "description|pattern", the classic filter form, as a Qt name filter: "description (pattern)".
QString NameFilterOf(const QString& filter) {
  // For example "Packages|*.x" becomes "Packages (*.x)". A filter with no bar is returned
  // unchanged.
  const qsizetype bar = filter.indexOf(QLatin1Char('|'));
  if (bar < 0) return filter;
  return filter.left(bar).trimmed() + QStringLiteral(" (") + filter.mid(bar + 1).trimmed() + QLatin1Char(')');
}

}  // namespace

bool UploadDefinitionToZintra(ImporterProgram& program, QWidget* owner) {
  bool chosen = false;
  CommonDefUpload::Seams seams;
  // chosen is captured by reference. It is set only when the dialog returns a file, and it is read
  // after the upload has ended.
  seams.choosePackage = [owner, &chosen](const QString& startFolder) {
    QFileDialog dialog(owner, QString::fromLatin1(CommonDefUpload::kChooserTitle), startFolder);
    dialog.setObjectName(QStringLiteral("dlgDefinitionFile"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({NameFilterOf(QString::fromLatin1(CommonDefUpload::kChooserFilter)),
                           QStringLiteral("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    chosen = true;
    return dialog.selectedFiles().constFirst();
  };
  seams.setBusy = [](bool busy) {
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  };
  CommonDefUpload upload(program.hostContext(false), program.openConnectionContext(false), seams);
  if (upload.UploadCurrentDefinition()) return true;
  // Failure is logged quietly only when both conditions hold: no file was chosen, and the upload's
  // problem is exactly that text.
  if (!chosen && upload.problem() == QStringLiteral("no definition file was chosen")) {
    program.LogActivity(QStringLiteral("No definition file was chosen; nothing was uploaded."), 0);
    return false;
  }
  program.msgBox().QorMsgBox(QStringLiteral("Failed to upload"), MsgBox::kOkOnly);
  program.LogActivity(QStringLiteral("Upload Failed."), 0);
  return false;
}

}  // namespace qor
