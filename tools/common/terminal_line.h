#pragma once
// TerminalLine: one line on a terminal redrawn in place (a progress bar), at most ten times a
// second. clear() erases it before other output reaches the same terminal; the next show()
// draws it again. Disabled (the stream is no terminal), it writes nothing.
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

namespace qor::cli {

class TerminalLine {
 public:
  static constexpr int kMaxLine = 110;

  TerminalLine(QTextStream& stream, bool enabled) : stream_(stream), enabled_(enabled) {}

  void show(const QString& line);
  void clear();

  // "[#####---------------]  25%" for a fraction done in 0..1.
  static QString Bar(double done, int width = 20);

 private:
  QTextStream& stream_;
  bool enabled_;
  bool shown_ = false;
  QElapsedTimer sinceDraw_;
};

}  // namespace qor::cli
