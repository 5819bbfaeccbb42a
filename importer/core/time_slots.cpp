/*
 * Checks a variable's type code and resolution, then counts the fixed-length slots between an
 * aligned start and end. IsEOF ends the walk when the index reaches that count or a slot ends past
 * the raw end. Init must run first. On a refusal it leaves zero slots and a message.
 */
#include "importer/core/time_slots.h"

#include <cstdlib>

#include "common/var_type_functions.h"

namespace qor {

CommonTypeDateManager::Refusal CommonTypeDateManager::CheckVariable(const CommonTypeVarRec& record) {
  // The checks run from most basic to least, so a malformed code is reported as malformed rather
  // than as unknown.
  if (!IsWellFormedVarType(record.gVarType())) return Refusal::MalformedTypeCode;
  if (!IsKnownVarType(record.gVarType())) return Refusal::UnknownTypeCode;
  if (!record.IntervalMinutes()) return Refusal::UnstorableResolution;
  return Refusal::None;
}

QString CommonTypeDateManager::RefusalMessage(const CommonTypeVarRec& record, Refusal refusal) {
  const QString head = QStringLiteral("Validation failed for %1 (#%2): type code '%3' ")
                           .arg(record.gName())
                           .arg(record.gNumber())
                           .arg(record.gVarType());
  const QString tail = QStringLiteral(". Skipping import for this variable.");
  switch (refusal) {
    case Refusal::MalformedTypeCode:
      return head + QStringLiteral("is not a valid variable type code") + tail;
    case Refusal::UnknownTypeCode:
      return head + QStringLiteral("is not a known variable type code") + tail;
    case Refusal::UnstorableResolution:
      return head + QStringLiteral("has a resolution of %1, which no host table can store")
                        .arg(VarIntervalName(record.gVarType()).toLower()) +
             tail;
    case Refusal::None:
      break;
  }
  // Refusal::None gives an empty message, which is what Init stores for a variable that passes.
  return QString();
}

DateTime CommonTypeDateManager::Align(const DateTime& date, const QString& code, double offsetMinutes) const {
  // The collector offset takes part only in indirect mode.
  return indirect_ ? VarSlotStartOffset(date, code, offsetMinutes) : VarSlotStart(date, code);
}

bool CommonTypeDateManager::Init(const DateTime& start, const DateTime& end, const CommonTypeVarRec& record,
                                 double collectorOffsetMinutes) {
  refusal_ = CheckVariable(record);
  failureMessage_ = RefusalMessage(record, refusal_);
  // The index and count are reset before the refusal check, so a refused record gives a walk that
  // is empty at once.
  index_ = 0;
  slots_ = 0;
  if (refusal_ != Refusal::None) return false;

  const QString code = record.gVarType();
  start_ = Align(start, code, collectorOffsetMinutes);
  const DateTime alignedEnd = Align(end, code, collectorOffsetMinutes);
  rawEnd_ = end;
  length_ = *record.IntervalMinutes();
  startMinutes_ = record.gStartTimeMinutes();
  stopMinutes_ = record.gStopTimeMinutes();
  // Counts whole slots in either direction, truncating: two days apart with a 60-minute length
  // gives 2880 / 60 = 48.
  slots_ = std::llabs(start_.secondsTo(alignedEnd)) / 60 / length_;

  if (record.IsDailyClass()) {
    if (record.gInterfaceType() == 1) {
      // Interface type 1 moves the start back one day and adds one slot.
      start_ = start_.addDays(-1);
      ++slots_;
    } else {
      const int64_t pastAlignedEnd = std::llabs(alignedEnd.secondsTo(rawEnd_)) / 60;
      // Other daily variables get one extra slot only when both start and stop minutes lie before
      // the raw end's distance past the aligned end. At 600 minutes past, start 480 with stop 540
      // adds a slot, while stop 720 does not.
      if (stopMinutes_ < pastAlignedEnd && startMinutes_ < pastAlignedEnd) ++slots_;
    }
  }
  return true;
}

// Also ends once the current slot would finish after the unaligned end, even if counted slots
// remain.
bool CommonTypeDateManager::IsEOF() const { return index_ >= slots_ || SlotEnd() > rawEnd_; }

}  // namespace qor
