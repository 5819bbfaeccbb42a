#include "tools/m30871ctl/progress_bar.h"

#include <algorithm>

namespace qor::ctl {

QString ProgressBar::Line(const ImportProgress& p) {
  double done = 0;
  if (p.variableCount > 0) {
    const double slotPart = p.slotCount > 0 ? static_cast<double>(p.slotIndex) / static_cast<double>(p.slotCount) : 0;
    done = std::clamp((std::max(p.variableIndex, 1) - 1 + slotPart) / p.variableCount, 0.0, 1.0);
  }
  const int filled = static_cast<int>(done * kWidth);
  QString line = QStringLiteral("[%1%2] %3%  facility %4/%5  variable %6/%7")
                     .arg(QString(filled, QLatin1Char('#')), QString(kWidth - filled, QLatin1Char('-')))
                     .arg(static_cast<int>(done * 100), 3)
                     .arg(p.facilityIndex)
                     .arg(p.facilityCount)
                     .arg(p.variableIndex)
                     .arg(p.variableCount);
  if (!p.variableName.isEmpty()) line += QStringLiteral("  %1 (#%2)").arg(p.variableName).arg(p.variableNumber);
  if (p.slotCount > 0) line += QStringLiteral("  slot %1/%2").arg(p.slotIndex).arg(p.slotCount);
  return line.left(kMaxLine);
}

void ProgressBar::update(const ImportProgress& progress) {
  if (!enabled_) return;
  if (shown_ && sinceDraw_.isValid() && sinceDraw_.elapsed() < 100) return;
  const QString line = Line(progress);
  stream_ << '\r' << line.leftJustified(kMaxLine) << '\r';
  stream_.flush();
  shown_ = true;
  sinceDraw_.start();
}

void ProgressBar::clear() {
  if (!enabled_ || !shown_) return;
  stream_ << '\r' << QString(kMaxLine, QLatin1Char(' ')) << '\r';
  stream_.flush();
  shown_ = false;
}

}  // namespace qor::ctl
