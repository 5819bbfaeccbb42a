/*
 * Draws a single overwritable terminal line and formats a text progress bar for it.
 */
#include "tools/common/terminal_line.h"

#include <algorithm>

namespace qor::cli {

QString TerminalLine::Bar(double done, int width) {
  // The clamp keeps filled within 0..width, so both repeat counts stay non-negative.
  done = std::clamp(done, 0.0, 1.0);
  const int filled = static_cast<int>(done * width);
  return QStringLiteral("[%1%2] %3%")
      .arg(QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('-')))
      .arg(static_cast<int>(done * 100), 3);
}

void TerminalLine::show(const QString& line) {
  if (!enabled_) return;
  // Draws within 100 ms of the last one are dropped, not queued, so an update may not appear until
  // a later show.
  if (shown_ && sinceDraw_.isValid() && sinceDraw_.elapsed() < 100) return;
  // Padding to kMaxLine blanks out a longer previous line; the closing \r leaves the cursor at the
  // start.
  stream_ << '\r' << line.left(kMaxLine).leftJustified(kMaxLine) << '\r';
  stream_.flush();
  shown_ = true;
  sinceDraw_.start();
}

void TerminalLine::clear() {
  if (!enabled_ || !shown_) return;
  stream_ << '\r' << QString(kMaxLine, QLatin1Char(' ')) << '\r';
  stream_.flush();
  shown_ = false;
}

}  // namespace qor::cli
