/*
 * Keeps the UTC window's pickers, zone list and labels in step. Each change of a picker or of the
 * zone goes through ShowUTCRange, which turns the pickers into UTC by the selected zone's rule.
 * Import then parses those labels back as the range it hands on. Init must come before Load,
 * because Load's zone entry and zone-now use the stored offsets.
 */
#include "importer/core/daterange/common_ui_date_picker_utc_model.h"

#include <QTimeZone>
#include <cmath>

#include "foundation/time/time_utils.h"
#include "importer/core/daterange/date_picker_host.h"
#include "importer/core/daterange/relative_date_range.h"

namespace qor {
namespace {

constexpr int kZoneNameLength = 32;

// Converts minutes to whole seconds, rounded: 330 gives 19800 and -90.5 gives -5430.
int64_t OffsetSeconds(double minutes) { return std::llround(minutes * 60.0); }
QString LabelText(const DateTime& value) { return value.toText(DateFormat::Log); }

}  // namespace

void CommonUIDatePickerUTCModel::Init(int32_t collectTZID, double collectTZOff, double interfaceTZOff) {
  collectorZoneId_ = collectTZID;
  collectorOffset_ = collectTZOff;
  interfaceOffset_ = interfaceTZOff;
}

QString CommonUIDatePickerUTCModel::InterfaceTimeZoneName() {
  const QTimeZone zone = QTimeZone::systemTimeZone();
  QString name = zone.isValid() ? zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName) : QString();
  // The name is cut at the first NUL and then to 32 characters; an empty result becomes "Local".
  const qsizetype nul = name.indexOf(QChar(u'\0'));
  if (nul >= 0) name.truncate(nul);
  name.truncate(kZoneNameLength);
  return name.isEmpty() ? QStringLiteral("Local") : name;
}

void CommonUIDatePickerUTCModel::Load() {
  const QString collectorName = host_ ? host_->LookupTimeZoneName(collectorZoneId_) : QString();
  zones_ = {QStringLiteral("UTC [Greenwich Mean Time]"), QStringLiteral("Collector [") + collectorName + QStringLiteral("]"),
            QStringLiteral("Interface [") + InterfaceTimeZoneName() + QStringLiteral("]")};
  setZone(kCollectorZone);
  // setZone has already worked out zoneNow from the unmeasured clock. It is worked out again once
  // the server offset is in, and not at all when there is no host.
  if (host_ && host_->SyncServerTime(time_)) UpdateZoneNow();
  const QString initial = RelativeDateShortcuts().at(kDefaultShortcutIndex);
  ChooseShortcut(initial);
  // The first choice's now once more, as the window has always done on opening.
  if (const std::optional<DateRange> range = RelativeDateRange(initial, now_)) range_ = *range;
  ShowUTCRange();
}

void CommonUIDatePickerUTCModel::setZone(int index) {
  if (index < 0 || index >= zones_.size()) return;
  zone_ = index;
  UpdateZoneNow();
  ShowUTCRange();
}

void CommonUIDatePickerUTCModel::UpdateZoneNow() {
  const DateTime serverNow = time_.ServerNow();
  switch (zone_) {
    case kUtcZone:
      zoneNow_ = time_.ToUTC(serverNow);
      break;
    case kCollectorZone:
      // Server now is interface-local time, moved by the difference of the offsets: a collector
      // offset of -300 and an interface offset of -360 give +60 minutes, which is 3600 seconds.
      zoneNow_ = serverNow.addSeconds(OffsetSeconds(collectorOffset_ - interfaceOffset_));
      break;
    case kInterfaceZone:
      zoneNow_ = serverNow;
      break;
    default:
      break;
  }
}

bool CommonUIDatePickerUTCModel::ChooseShortcut(const QString& shortcut) {
  // Shortcuts use this computer's clock converted to UTC, not the server-corrected zoneNow.
  const DateTime now = time_.ToUTC();
  const std::optional<DateRange> range = RelativeDateRange(shortcut, now);
  if (!range) return false;
  now_ = now;
  range_ = *range;
  shortcutIndex_ = ShortcutIndex(shortcut);
  ShowUTCRange();
  return true;
}

void CommonUIDatePickerUTCModel::setStart(const DateTime& value) {
  range_.start = value;
  ShowUTCRange();
}

void CommonUIDatePickerUTCModel::setEnd(const DateTime& value) {
  range_.end = value;
  ShowUTCRange();
}

DateTime CommonUIDatePickerUTCModel::ToUtcInZone(const DateTime& value) const {
  switch (zone_) {
    case kCollectorZone:
      // A picker value of 10:00 with a collector offset of -300 becomes 15:00 UTC. The UTC zone
      // and an unset zone (-1) pass the value through unchanged.
      return value.addSeconds(-OffsetSeconds(collectorOffset_));
    case kInterfaceZone:
      return time_.ToUTC(value);
    default:
      return value;
  }
}

void CommonUIDatePickerUTCModel::ShowUTCRange() {
  // Before Load picks a zone (zone_ is -1), the labels are left as they are, which is empty at
  // first.
  if (zone_ < kUtcZone || zone_ > kInterfaceZone) return;
  utcStart_ = LabelText(ToUtcInZone(range_.start));
  utcEnd_ = LabelText(ToUtcInZone(range_.end));
}

void CommonUIDatePickerUTCModel::Import() {
  // A label that does not parse, such as an empty one before Load, falls back to the picker
  // converted directly, which for an unset zone is the picker value itself.
  wasCancelled_ = false;
  ShowUTCRange();
  // The labels read back as dates: the range handed on is the one the user saw.
  interactive_.start = DateTime::fromText(utcStart_, DateFormat::Log).value_or(ToUtcInZone(range_.start));
  interactive_.end = DateTime::fromText(utcEnd_, DateFormat::Log).value_or(ToUtcInZone(range_.end));
}

}  // namespace qor
