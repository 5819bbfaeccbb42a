/*
 * Backs the last-run viewer grid. LoadLastRunDates builds one row of eight text cells for each
 * facility that ReadZintra gathers for the configured interface id, and fills the last-run cells
 * through record_. SaveLastRunDates parses each edited Last Run Date cell and writes it back with
 * the same record_, whose interface id was set on load, so dates are saved under that collector.
 * Messages go to the message box when the context has one, and otherwise to the log.
 */
#include "importer/core/lastrun/common_last_run_viewer_model.h"

#include "common/importer_config_keys.h"
#include "common/interface_id.h"
#include "foundation/db/connection.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/common_var_gatherer.h"
#include "importer/core/gathering/zintra_gather_reader.h"

namespace qor {
namespace {

constexpr const char* kHeaders[CommonLastRunViewerModel::kColumnCount] = {
    "Facility", "Facility ID", "Last Run Date", "Audit User", "Workstation", "Netuser", "IP", "Local Path"};

}  // namespace

QString CommonLastRunViewerModel::ColumnHeader(int column) {
  // An out-of-range column gets an empty header.
  return column >= 0 && column < kColumnCount ? QString::fromLatin1(kHeaders[column]) : QString();
}

void CommonLastRunViewerModel::Box(const QString& prompt, int icon) const {
  if (context_.msgBox) {
    context_.msgBox->QorMsgBox(prompt, icon);
  } else {
    context_.Log(prompt, 0);
  }
}

void CommonLastRunViewerModel::LoadLastRunDates() {
  rows_.clear();
  std::unique_ptr<db::Connection> root = context_.PrepareRootConnection();
  if (!root) return;
  if (!root->open()) {
    Box(QString::fromLatin1(kNotRead) + QStringLiteral("\n") + root->lastError().text(), MsgBox::kExclamation);
    return;
  }
  const int32_t interfaceId = InterfaceIdOfText(context_.Option(ImporterKeys::kG2ServerInterfaceId));
  record_.setInterfaceID(interfaceId);
  CommonVarGatherer gatherer;
  // When gathering fails, the grid stays empty.
  if (!ZintraGatherReader(context_).ReadZintra(gatherer, interfaceId, *root)) return;
  for (gatherer.MoveFirst(); !gatherer.EOF_Facility(); gatherer.MoveNext_Facility()) {
    const QString facilityId = gatherer.Current_Facility();
    Row row;
    row[kFacility] = gatherer.FacilID2FacilNameHash.item(facilityId);
    row[kFacilityId] = facilityId;
    // A facility without a stored row is still listed with blank last-run cells. A read error is
    // only logged, not shown in a box.
    if (record_.ReadLastRunInfo(facilityId, *root)) {
      row[kLastRunDate] = record_.LastRun().toText(DateFormat::Log);
      row[kAuditUser] = record_.AuditUser();
      row[kWorkstation] = record_.WorkStation();
      row[kNetuser] = record_.NetUser();
      row[kIP] = record_.IP();
      row[kLocalPath] = record_.LocalPath();
    } else if (record_.lastError().isSet()) {
      context_.Log(QStringLiteral("ERROR: LoadLastRunDates() ") + facilityId + QStringLiteral(": ") +
                       record_.lastError().text(),
                   0);
    }
    rows_.append(row);
  }
  root->close();
}

bool CommonLastRunViewerModel::SaveLastRunDates() {
  // An empty grid, for example one that was never loaded, counts as not saved.
  if (rows_.isEmpty()) return false;
  std::unique_ptr<db::Connection> root = context_.PrepareRootConnection();
  if (!root) return false;
  if (!root->open()) {
    context_.Log(QStringLiteral("ERROR: SaveLastRunDates() ") + root->lastError().text(), 0);
    return false;
  }
  bool result = true;
  for (const Row& row : rows_) {
    const QString text = row[kLastRunDate].trimmed();
    const QString facilityId = row[kFacilityId];
    // A blank cell is skipped and leaves the stored date as it is.
    if (text.isEmpty()) continue;
    const std::optional<DateTime> date = DateTime::parseAny(text);
    // An unparsable cell makes the result False, but the remaining rows are still saved.
    if (!date) {
      context_.LogActivity(QStringLiteral("Last run date '") + text + QStringLiteral("' of facility '") + facilityId +
                               QStringLiteral("' is not a date; it was not saved."),
                           0);
      result = false;
      continue;
    }
    if (!record_.SetLastRunDate(facilityId, *date, *root)) {
      // A False without an error set means no row could be written because the interface id is 0;
      // nothing is logged for it.
      if (record_.lastError().isSet()) {
        context_.Log(QStringLiteral("ERROR: SaveLastRunDates() ") + facilityId + QStringLiteral(": ") +
                         record_.lastError().text(),
                     0);
      }
      result = false;
    }
  }
  root->close();
  return result;
}

bool CommonLastRunViewerModel::Save() {
  const bool saved = SaveLastRunDates();
  // One box reports the whole save, whatever number of rows failed.
  Box(QString::fromLatin1(saved ? kSaved : kNotSaved), saved ? MsgBox::kInformation : MsgBox::kExclamation);
  return saved;
}

}  // namespace qor
