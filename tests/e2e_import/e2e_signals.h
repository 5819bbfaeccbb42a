#pragma once
// The process signals of the end-to-end data files: one sample per minute per tag, each a pure
// function of the minute, so the tests can compute every expected statistic themselves.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "foundation/core/date_time.h"

namespace qor::e2e {

inline const QString kNode = QStringLiteral("LINE1");
// Tags as written in the files (node LINE1) and as the variables name them ("LINE1.FLOW").
inline const QString kFlow = QStringLiteral("FLOW");        // 20 + (m mod 37) * 1.5
inline const QString kLevel = QStringLiteral("LEVEL");      // sawtooth 50 .. 109.5, step 0.5, period 120
inline const QString kCounter = QStringLiteral("COUNTER");  // 1000 + 3 m
inline const QString kPump = QStringLiteral("PUMP_RUN");    // 1 for 20 minutes, 0 for 20 minutes
inline const QString kTemp = QStringLiteral("TEMP");        // (3 m mod 141) - 10, from -10 to 130
inline const QString kState = QStringLiteral("STATE");      // "RUN", "STOP", "IDLE", 10 minutes each
inline const QString kBatch = QStringLiteral("BATCH");      // the batch number, 1000 + m / 30
// A StringTable tag: texts as the collector writes them, by m mod 7: "GRADE_A", a whole number
// (m mod 50), "" (no value), "GRADE_B", a number with a trailing zero ((m mod 23) + ".50"),
// "OFF SPEC", "GRADE_C".
inline const QString kGrade = QStringLiteral("GRADE");

inline QString SourceTag(const QString& tag) { return kNode + QStringLiteral(".") + tag; }

// The first minute of the data (m = 0) and how much data there is.
inline DateTime DataStart() { return DateTime::of(2026, 3, 8, 0, 0, 0); }
inline constexpr int kDataHours = 72;

// The value of a tag at minute m after DataStart().
QVariant SignalValue(const QString& tag, int64_t m);
QStringList AllTags();

struct Sample {
  DateTime time;
  QVariant value;
};
// The samples of a tag with start <= time < end.
std::vector<Sample> SamplesIn(const QString& tag, const DateTime& start, const DateTime& end);

}  // namespace qor::e2e
