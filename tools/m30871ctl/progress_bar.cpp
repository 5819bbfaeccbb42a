/*
 * Turns an import progress report into one status line and hands it to a TerminalLine that redraws
 * it in place.
 */
#include "tools/m30871ctl/progress_bar.h"

#include <algorithm>

namespace qor::ctl {

QString ProgressBar::Line(const ImportProgress& p) {
  double done = 0;
  if (p.variableCount > 0) {
    const double slotPart = p.slotCount > 0 ? static_cast<double>(p.slotIndex) / static_cast<double>(p.slotCount) : 0;
    // Finished variables count as whole ones, and the current variable counts by its slot
    // fraction. For example, variable 6 of 12 at slot 10 of 24 gives (6 - 1 + 10/24) / 12 ≈ 0.45.
    // The max with 1 keeps an index of 0 from going negative.
    done = std::clamp((std::max(p.variableIndex, 1) - 1 + slotPart) / p.variableCount, 0.0, 1.0);
  }
  QString line = cli::TerminalLine::Bar(done, kWidth) + QStringLiteral("  facility %1/%2  variable %3/%4")
                                                            .arg(p.facilityIndex)
                                                            .arg(p.facilityCount)
                                                            .arg(p.variableIndex)
                                                            .arg(p.variableCount);
  if (!p.variableName.isEmpty()) line += QStringLiteral("  %1 (#%2)").arg(p.variableName).arg(p.variableNumber);
  if (p.slotCount > 0) line += QStringLiteral("  slot %1/%2").arg(p.slotIndex).arg(p.slotCount);
  // The whole line is cut to kMaxLine characters, so long variable names are truncated at the end.
  return line.left(kMaxLine);
}

void ProgressBar::update(const ImportProgress& progress) { line_.show(Line(progress)); }

void ProgressBar::clear() { line_.clear(); }

}  // namespace qor::ctl
