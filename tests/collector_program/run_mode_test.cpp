// The mode decision from the command line, START_AS_SERVICE and the service's state.
#include <gtest/gtest.h>

#include "collector/program/collector_run_mode.h"

namespace qor {
namespace {

// One row holds the command line, the START_AS_SERVICE text, what the service check answers, the
// mode expected and whether the check must be called.
struct ModeCase {
  const char* commandLine;
  const char* startAsService;
  bool serviceRunning;
  CollectorRunMode expected;
  bool asksService;
};

class RunModeTest : public ::testing::TestWithParam<ModeCase> {};

// The check is a counting lambda, so each row also proves when the service state is asked for.
// NTSERVICE and TRAYAPP decide without it; every other line asks once.
TEST_P(RunModeTest, DecidesAsTheStartUpDoes) {
  const ModeCase& c = GetParam();
  int asked = 0;
  const CollectorRunMode mode =
      DecideCollectorRunMode(QString::fromLatin1(c.commandLine), QString::fromLatin1(c.startAsService), [&] {
        ++asked;
        return c.serviceRunning;
      });
  // The modes are compared through their names, so a failing row prints readable mode text.
  EXPECT_EQ(CollectorRunModeName(mode), CollectorRunModeName(c.expected));
  EXPECT_EQ(asked, c.asksService ? 1 : 0);
}

// NTSERVICE and TRAYAPP ignore case but must be the whole line. NTCONTROL always gives View. Any
// other line gives View if START_AS_SERVICE is exactly "YES" or the service is running, and Tray
// otherwise.
INSTANTIATE_TEST_SUITE_P(
    Table, RunModeTest,
    ::testing::Values(
        ModeCase{"NTSERVICE", "NO", false, CollectorRunMode::Service, false},
        ModeCase{"ntService", "YES", true, CollectorRunMode::Service, false},
        ModeCase{"NTSERVICE extra", "NO", false, CollectorRunMode::Tray, true},  // the whole line only
        ModeCase{"TRAYAPP", "YES", true, CollectorRunMode::Tray, false},
        ModeCase{"trayapp", "NO", false, CollectorRunMode::Tray, false},
        ModeCase{"NTCONTROL", "NO", false, CollectorRunMode::View, true},  // status is logged anyway
        ModeCase{"VISIBLE", "NO", false, CollectorRunMode::Tray, true},
        ModeCase{"VISIBLE", "YES", false, CollectorRunMode::View, true},
        ModeCase{"", "NO", false, CollectorRunMode::Tray, true},
        ModeCase{"", "YES", false, CollectorRunMode::View, true},
        ModeCase{"", "yes", false, CollectorRunMode::Tray, true},  // exact "YES" only
        ModeCase{"", "NO", true, CollectorRunMode::View, true},
        ModeCase{"whatever", "NO", true, CollectorRunMode::View, true}));

}  // namespace
}  // namespace qor
