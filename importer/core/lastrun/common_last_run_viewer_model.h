#pragma once
// CommonLastRunViewerModel: the "Last Run Dates" window without its window: one row per facility
// of the designated collector with its stored last run (g2_server_run), read and saved on a
// root-schema connection opened directly (no progress window). It keeps one
// CommonLastRunReadWrite record for its lifetime; its InterfaceID is the designated collector.
//   LoadLastRunDates  rows: Facility, Facility ID, then (when the facility has a stored row) Last
//                     Run Date ("mm/dd/yyyy HH:nn:ss"), Audit User, Workstation, Netuser, IP,
//                     Local Path. No rows, silently, when the connection manager is refused or
//                     the facilities cannot be gathered; no rows and the box "Unable to read last
//                     run dates from Zintra" + line break + "number - description" when the host
//                     cannot be opened.
//   SaveLastRunDates  every row with a date is stored as that facility's last run; an empty date
//                     is skipped; a text that is no date is not stored and makes the result False
//                     (an activity line names it); rows after a failed one are still stored.
//                     False too with no rows, no connection, or no collector designated.
//   Save              SaveLastRunDates, then "Saved successfully" (information) or "Unable to
//                     save last run dates" (exclamation)
#include <QList>
#include <QString>
#include <array>

#include "importer/core/lastrun/common_last_run_read_write.h"
#include "importer/target/host_context.h"

namespace qor {

class CommonLastRunViewerModel {
 public:
  static constexpr const char* kCaption = "Last Run Dates";
  static constexpr const char* kSaved = "Saved successfully";
  static constexpr const char* kNotSaved = "Unable to save last run dates";
  static constexpr const char* kNotRead = "Unable to read last run dates from Zintra";
  static constexpr const char* kNoHelp = "Unable to display help";
  static constexpr int kHelpTopic = 12213;
  enum Column { kFacility = 0, kFacilityId, kLastRunDate, kAuditUser, kWorkstation, kNetuser, kIP, kLocalPath, kColumnCount };
  using Row = std::array<QString, kColumnCount>;

  static QString ColumnHeader(int column);

  explicit CommonLastRunViewerModel(HostContext context) : context_(std::move(context)) {}

  void LoadLastRunDates();
  bool SaveLastRunDates();
  // The toolbar's "save": saves and shows the outcome; True when everything was saved.
  bool Save();

  int rowCount() const { return static_cast<int>(rows_.size()); }
  const QList<Row>& rows() const { return rows_; }
  QString cell(int row, int column) const { return rows_.at(row).at(column); }
  void setCell(int row, int column, const QString& text) { rows_[row][column] = text; }

  const CommonLastRunReadWrite& record() const { return record_; }

 private:
  void ReadRows();
  void Box(const QString& prompt, int icon) const;

  HostContext context_;
  CommonLastRunReadWrite record_;
  QList<Row> rows_;
};

}  // namespace qor
