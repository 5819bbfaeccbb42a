#pragma once
// CommonUIDatePickerUTCModel: the date-range window of the indirect (time-zone aware) interface
// type without its window. The two pickers are read in the zone chosen in the zone list:
//   0 "UTC [Greenwich Mean Time]"             the picker values are UTC already
//   1 "Collector [<collector zone name>]"      picker value minus the collector offset (minutes)
//   2 "Interface [<this computer's zone>]"     picker value converted from local time with the
//                                              offset in force now (TimeUtils::ToUTC), whatever
//                                              the date
// The two UTC labels ("mm/dd/yyyy HH:nn:ss") follow every change of a picker or of the zone, and
// "Import" hands back exactly what they show (InteractiveStart, InteractiveEnd).
// Shortcuts count from now := this computer's time converted to UTC (TimeUtils::ToUTC).
// Load(), in this order: the zone list (the collector's zone name from the host) with the
// collector entry selected; the host server's clock offset measured into the time utilities;
// the shortcut "YESTERDAY AND TODAY" chosen.
// zoneNow() is the current time in the selected zone, worked out when the window opens and the
// zone changes (server-corrected now, moved to the collector's zone or to UTC); the shortcuts do
// not use it.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/core/date_time.h"
#include "importer/core/driver/import_seams.h"

namespace qor {

class DatePickerHost;
class TimeUtils;

class CommonUIDatePickerUTCModel {
 public:
  static constexpr const char* kCaption = "Select Date Range to Import";
  static constexpr int kHelpTopic = 12058;
  enum Zone { kUtcZone = 0, kCollectorZone = 1, kInterfaceZone = 2 };

  // host may be null: the collector entry then shows empty brackets and no offset is measured.
  CommonUIDatePickerUTCModel(TimeUtils& time, DatePickerHost* host) : time_(time), host_(host) {}

  // The collector's zone id and the collector's and this computer's offsets from UTC (minutes,
  // positive east); called before Load.
  void Init(int32_t collectTZID, double collectTZOff, double interfaceTZOff);
  void Load();

  const QStringList& zoneEntries() const { return zones_; }
  int zone() const { return zone_; }
  // Selects a zone entry and refreshes the labels (an entry outside the list leaves them).
  void setZone(int index);

  // False (pickers unchanged) for a text that names no shortcut.
  bool ChooseShortcut(const QString& shortcut);
  int shortcutIndex() const { return shortcutIndex_; }

  DateTime start() const { return range_.start; }
  DateTime end() const { return range_.end; }
  void setStart(const DateTime& value);
  void setEnd(const DateTime& value);
  // Refreshes the labels from the pickers in the selected zone.
  void ShowUTCRange();
  QString utcStartText() const { return utcStart_; }
  QString utcEndText() const { return utcEnd_; }

  DateTime now() const { return now_; }
  DateTime zoneNow() const { return zoneNow_; }

  // "wizard": the labels are refreshed and read back as the interactive range.
  void Import();
  void Cancel() { wasCancelled_ = true; }
  bool WasCancelled() const { return wasCancelled_; }
  DateTime InteractiveStart() const { return interactive_.start; }
  DateTime InteractiveEnd() const { return interactive_.end; }
  DateRange interactiveRange() const { return interactive_; }

  // The standard-time name of this computer's zone (at most 32 characters); "Local" when the
  // system gives none.
  static QString InterfaceTimeZoneName();

 private:
  DateTime ToUtcInZone(const DateTime& value) const;
  void UpdateZoneNow();

  TimeUtils& time_;
  DatePickerHost* host_;
  int32_t collectorZoneId_ = 0;
  double collectorOffset_ = 0;
  double interfaceOffset_ = 0;
  QStringList zones_;
  int zone_ = -1;
  int shortcutIndex_ = -1;
  DateRange range_;
  QString utcStart_;
  QString utcEnd_;
  DateTime now_;
  DateTime zoneNow_;
  DateRange interactive_;
  bool wasCancelled_ = false;
};

}  // namespace qor
