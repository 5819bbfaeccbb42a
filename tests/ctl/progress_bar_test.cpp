// The import's progress line.
#include <gtest/gtest.h>

#include <QTextStream>

#include "tests/ctl/ctl_fixture.h"
#include "tools/m30871ctl/progress_bar.h"

namespace qor::ctl {
namespace {

// Checks the one-line text ProgressBar renders from an ImportProgress, and what it writes to a
// stream. At builds a progress fixed at facility 1 of 2 and variable #103 "Feed flow", varying
// only the variable and slot positions. The first test compares line prefixes and the kMaxLine
// bound. The second checks that nothing is written when no terminal is attached, and that clear
// overwrites the line with blanks after a carriage return.
ImportProgress At(int32_t variable, int32_t variables, int64_t slot, int64_t slotCount) {
  ImportProgress p;
  p.facilityIndex = 1;
  p.facilityCount = 2;
  p.variableIndex = variable;
  p.variableCount = variables;
  p.variableName = QStringLiteral("Feed flow");
  p.variableNumber = 103;
  p.slotIndex = slot;
  p.slotCount = slotCount;
  return p;
}

TEST(ProgressBar, LineCountsStartedVariablesByTheirSlots) {
  struct Case {
    ImportProgress progress;
    const char* starts;
  };
  // Five variables done and half of the sixth give 5.5 of 12, or 45.8%, shown as 45 and as nine of
  // twenty marks. With zero variables the bar stays at 0% instead of dividing by zero.
  const QList<Case> cases{
      {At(6, 12, 12, 24), "[#########-----------]  45%  facility 1/2  variable 6/12  Feed flow (#103)  slot 12/24"},
      {At(1, 4, 0, 0), "[--------------------]   0%  facility 1/2  variable 1/4  Feed flow (#103)"},
      {At(4, 4, 24, 24), "[####################] 100%"},
      {At(0, 0, 0, 0), "[--------------------]   0%"}};
  for (const Case& c : cases) {
    const QString line = ProgressBar::Line(c.progress);
    EXPECT_TRUE(line.startsWith(QLatin1String(c.starts))) << line.toStdString();
    EXPECT_LE(line.size(), ProgressBar::kMaxLine);
  }
}

TEST(ProgressBar, WritesNothingWithoutATerminalAndErasesItself) {
  QString text;
  QTextStream stream(&text);
  ProgressBar off(stream, false);
  off.update(At(1, 2, 1, 2));
  off.clear();
  EXPECT_TRUE(text.isEmpty());

  ProgressBar on(stream, true);
  on.update(At(1, 2, 1, 2));
  EXPECT_TRUE(text.contains(QStringLiteral("variable 1/2"))) << text.toStdString();
  text.clear();
  on.clear();
  EXPECT_EQ(text.trimmed(), QString()) << "clearing writes blanks only";
  // The leading carriage return moves to the start of the line, so the blanks cover the bar
  // written before.
  EXPECT_TRUE(text.startsWith(QLatin1Char('\r')));
}

}  // namespace
}  // namespace qor::ctl
