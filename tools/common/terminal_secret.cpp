/*
 * Reads one line from standard input with terminal echo switched off, and restores the saved
 * terminal settings before returning.
 */
#include "tools/common/terminal_secret.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace qor::cli {

std::optional<QString> AskSecret(const QString& prompt) {
  if (!isatty(STDIN_FILENO)) return std::nullopt;
  std::fputs(prompt.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios silent = saved;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  char buffer[512];
  const bool read = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
  // Restored before the read result is checked, so echo comes back even at end of input.
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  // The typed newline was not echoed, so one is written to end the prompt line.
  std::fputs("\n", stderr);
  if (!read) return std::nullopt;
  return QString::fromLocal8Bit(buffer).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

}  // namespace qor::cli
