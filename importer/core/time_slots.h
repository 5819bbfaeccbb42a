#pragma once
// CommonTypeDateManager: cuts one facility's date range into the time slots of one variable.
// Init aligns start and end down to the start of their interval (VarSlotStart in the direct
// variant, VarSlotStartOffset with the collector's offset in the indirect one), counts the
// N = |E - S| / L slots between them and applies the daily rules:
//   - interface type 1: the day before the range is included (its window reaches into the next
//     day through the stop minutes);
//   - interface type 0: the last, partial day is included when both its start and stop minutes
//     lie before the raw end.
// Slot i begins at T = S + i*L: it is stored under T (ZintraslotDateStamp) and read over
// [T + start minutes, T + stop minutes]. IsEOF once i >= N or the slot's window ends after the
// raw end, so only windows that have closed are yielded; the first slot may begin before the
// requested start.
// Init refuses a variable whose slots the host cannot hold: a type code that is not one
// character, one in no resolution set ("Z", "h"), or one of the second class ("9", "0", "8").
// The refusal names the variable (failureMessage) so the import driver can skip it, count it as
// failing validation and go on.
// Calling order: Init, then NumberOfSlots / SlotStart, then the loop IsEOF / read / MoveNext.
#include <QString>
#include <cstdint>

#include "foundation/core/date_time.h"
#include "importer/core/common_type_var_rec.h"

namespace qor {

class CommonTypeDateManager {
 public:
  enum class Refusal { None, MalformedTypeCode, UnknownTypeCode, UnstorableResolution };

  // indirect: ZINTRA\G2_INDIRECT_TYPE converts to True (the importer's default).
  explicit CommonTypeDateManager(bool indirect = true) : indirect_(indirect) {}

  // Whether a variable can be cut into slots at all, and why not.
  static Refusal CheckVariable(const CommonTypeVarRec& record);
  // The level-0 line that names a refused variable and says it is skipped; empty for None.
  static QString RefusalMessage(const CommonTypeVarRec& record, Refusal refusal);

  // False when the variable is refused (refusal() / failureMessage() say why); the iterator is
  // then empty.
  bool Init(const DateTime& start, const DateTime& end, const CommonTypeVarRec& record, double collectorOffsetMinutes);
  Refusal refusal() const { return refusal_; }
  QString failureMessage() const { return failureMessage_; }

  int64_t NumberOfSlots() const { return slots_; }
  bool IsEOF() const;
  void MoveNext() { ++index_; }
  DateTime SlotStart() const { return slotDate().addMinutes(startMinutes_); }
  DateTime SlotEnd() const { return slotDate().addMinutes(stopMinutes_); }
  DateTime ZintraslotDateStamp() const { return slotDate(); }

  // The aligned start S and the interval length L (minutes) found by Init.
  DateTime AlignedStart() const { return start_; }
  int32_t IntervalMinutes() const { return length_; }

 private:
  DateTime Align(const DateTime& date, const QString& code, double offsetMinutes) const;
  DateTime slotDate() const { return start_.addMinutes(index_ * length_); }

  bool indirect_;
  Refusal refusal_ = Refusal::None;
  QString failureMessage_;
  DateTime start_;
  DateTime rawEnd_;
  int32_t length_ = 0;
  int64_t slots_ = 0;
  int64_t index_ = 0;
  int32_t startMinutes_ = 0;
  int32_t stopMinutes_ = 0;
};

}  // namespace qor
