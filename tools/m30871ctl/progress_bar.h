#pragma once
// ProgressBar: one line on a terminal, redrawn in place, that shows how far an import is:
//   [##########----------]  50%  facility 1/2  variable 6/12  Feed flow (#2)  slot 10/24
// Redraws at most ten times a second. clear() erases it before other output reaches the same
// terminal; the next update() draws it again. Disabled (standard error is no terminal), it
// writes nothing.
#include <QString>
#include <QTextStream>

#include "importer/core/driver/import_environment.h"
#include "tools/common/terminal_line.h"

namespace qor::ctl {

class ProgressBar {
 public:
  static constexpr int kWidth = 20;
  static constexpr int kMaxLine = cli::TerminalLine::kMaxLine;

  ProgressBar(QTextStream& stream, bool enabled) : line_(stream, enabled) {}

  void update(const ImportProgress& progress);
  void clear();

  // The line for a progress (without the carriage return); the fraction done is over variables,
  // a started variable counting by its slots.
  static QString Line(const ImportProgress& progress);

 private:
  cli::TerminalLine line_;
};

}  // namespace qor::ctl
