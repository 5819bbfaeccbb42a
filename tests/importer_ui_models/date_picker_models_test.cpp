// The two date-range windows without windows: the local window's opening and shortcut choice on
// a settable clock; the UTC window's zone list, its three ways of reading the pickers, the
// shortcuts counted from UTC now, and the range handed back; its host side (the collector's zone
// name, the server clock) on real hosts.
#include <gtest/gtest.h>

#include "common/importer_config_keys.h"
#include "foundation/time/time_utils.h"
#include "importer/core/daterange/common_ui_date_picker_model.h"
#include "importer/core/daterange/common_ui_date_picker_utc_model.h"
#include "importer/core/daterange/date_picker_host.h"
#include "tests/foundation/scoped_time_zone.h"
#include "tests/importer_ui_models/recording_presenter.h"
#include "tests/support/session_zone.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using test::HostEngine;
using test::TargetTestHost;

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::of(y, mo, d, h, mi, s); }

// US Eastern time with its summer time, as a POSIX rule (no zone database needed).
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";

TEST(CommonUIDatePickerModelTest, OpensOnYesterdayAndTodayAndCountsFromTheClockAtEachChoice) {
  ManualClock clock(At(2024, 5, 15, 10, 37, 42));
  CommonUIDatePickerModel model(clock);
  EXPECT_FALSE(model.WasCancelled());
  model.Load();
  EXPECT_EQ(model.shortcutIndex(), 3);
  EXPECT_EQ(model.start(), At(2024, 5, 14));
  EXPECT_EQ(model.end(), At(2024, 5, 15, 10, 37));

  // The window stays open past midnight: the next choice counts from the new now.
  clock.set(At(2024, 5, 16, 0, 5));
  ASSERT_TRUE(model.ChooseShortcut(QStringLiteral("YESTERDAY")));
  EXPECT_EQ(model.now(), At(2024, 5, 16, 0, 5));
  EXPECT_EQ(model.range().start, At(2024, 5, 15));
  EXPECT_EQ(model.range().end, At(2024, 5, 16));
  EXPECT_EQ(model.shortcutIndex(), 2);

  // A text that names no shortcut changes nothing; pickers edited by hand stand.
  EXPECT_FALSE(model.ChooseShortcut(QStringLiteral("NEXT WEEK")));
  EXPECT_EQ(model.shortcutIndex(), 2);
  model.setEnd(At(2024, 5, 10));  // before the start: handed back as chosen
  model.Import();
  EXPECT_FALSE(model.WasCancelled());
  EXPECT_EQ(model.range().start, At(2024, 5, 15));
  EXPECT_EQ(model.range().end, At(2024, 5, 10));
  model.Cancel();
  EXPECT_TRUE(model.WasCancelled());
}

// The host side of the UTC window as a test double: the zone name it answers and the server
// offset it measures, and the order it was asked in.
class FakeDatePickerHost final : public DatePickerHost {
 public:
  FakeDatePickerHost(const Clock& clock, QString zoneName, int64_t serverAhead)
      : clock_(clock), zoneName_(std::move(zoneName)), serverAhead_(serverAhead) {}
  QString LookupTimeZoneName(int32_t zoneId) override {
    calls << QStringLiteral("lookup %1").arg(zoneId);
    return zoneName_;
  }
  bool SyncServerTime(TimeUtils& time) override {
    calls << QStringLiteral("sync");
    return time.SyncServerTime([this] { return std::optional<DateTime>(clock_.now().addSeconds(serverAhead_)); });
  }
  QStringList calls;

 private:
  const Clock& clock_;
  QString zoneName_;
  int64_t serverAhead_;
};

class CommonUIDatePickerUTCModelTest : public ::testing::Test {
 protected:
  test::ScopedTimeZone zone_{kEastern};
  ManualClock clock_{At(2024, 5, 15, 1, 30)};  // summer time: UTC-4, so 05:30 UTC
  TimeUtils time_{clock_};
  FakeDatePickerHost host_{clock_, QStringLiteral("Eastern Standard Time"), 95};
};

TEST_F(CommonUIDatePickerUTCModelTest, OpeningFillsZonesMeasuresTheServerAndCountsFromUtcNow) {
  CommonUIDatePickerUTCModel model(time_, &host_);
  model.Init(7, -300, -240);
  model.Load();
  EXPECT_EQ(host_.calls, (QStringList{QStringLiteral("lookup 7"), QStringLiteral("sync")}));
  ASSERT_EQ(model.zoneEntries().size(), 3);
  EXPECT_EQ(model.zoneEntries().at(0), QStringLiteral("UTC [Greenwich Mean Time]"));
  EXPECT_EQ(model.zoneEntries().at(1), QStringLiteral("Collector [Eastern Standard Time]"));
  EXPECT_TRUE(model.zoneEntries().at(2).startsWith(QStringLiteral("Interface [")));
  EXPECT_NE(model.zoneEntries().at(2), QStringLiteral("Interface []"));
  EXPECT_EQ(model.zone(), CommonUIDatePickerUTCModel::kCollectorZone);
  EXPECT_EQ(time_.serverOffsetSeconds(), 95);

  // YESTERDAY AND TODAY from now in UTC (05:30), not from the local 01:30.
  EXPECT_EQ(model.now(), At(2024, 5, 15, 5, 30));
  EXPECT_EQ(model.shortcutIndex(), 3);
  EXPECT_EQ(model.start(), At(2024, 5, 14));
  EXPECT_EQ(model.end(), At(2024, 5, 15, 5, 30));
  // Read in the collector's zone (UTC-5): five hours later in UTC.
  EXPECT_EQ(model.utcStartText(), QStringLiteral("05/14/2024 05:00:00"));
  EXPECT_EQ(model.utcEndText(), QStringLiteral("05/15/2024 10:30:00"));
  // The current time in the collector's zone: server-corrected, moved by collector minus interface.
  EXPECT_EQ(model.zoneNow(), At(2024, 5, 15, 0, 31, 35));
  model.setZone(CommonUIDatePickerUTCModel::kUtcZone);
  EXPECT_EQ(model.zoneNow(), At(2024, 5, 15, 5, 31, 35));
}

TEST_F(CommonUIDatePickerUTCModelTest, LabelsFollowTheZoneAndImportHandsBackWhatTheyShow) {
  struct Case {
    const char* name;
    int zone;
    DateTime now;  // the clock: the interface zone uses the offset in force now, whatever the date
    DateTime start;
    DateTime end;
    const char* utcStart;
    const char* utcEnd;
  };
  const Case cases[] = {
      {"collector -300", CommonUIDatePickerUTCModel::kCollectorZone, At(2024, 5, 15, 12), At(2024, 5, 14),
       At(2024, 5, 15), "05/14/2024 05:00:00", "05/15/2024 05:00:00"},
      {"utc", CommonUIDatePickerUTCModel::kUtcZone, At(2024, 5, 15, 12), At(2024, 5, 14), At(2024, 5, 15),
       "05/14/2024 00:00:00", "05/15/2024 00:00:00"},
      {"interface in summer", CommonUIDatePickerUTCModel::kInterfaceZone, At(2024, 5, 15, 12), At(2024, 1, 10),
       At(2024, 1, 11), "01/10/2024 04:00:00", "01/11/2024 04:00:00"},
      {"interface in winter", CommonUIDatePickerUTCModel::kInterfaceZone, At(2024, 1, 15, 12), At(2024, 7, 1),
       At(2024, 7, 2), "07/01/2024 05:00:00", "07/02/2024 05:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock_.set(c.now);
    CommonUIDatePickerUTCModel model(time_, &host_);
    model.Init(7, -300, -240);
    model.Load();
    model.setZone(c.zone);
    model.setStart(c.start);
    model.setEnd(c.end);
    EXPECT_EQ(model.utcStartText(), QString::fromLatin1(c.utcStart));
    EXPECT_EQ(model.utcEndText(), QString::fromLatin1(c.utcEnd));
    model.Import();
    EXPECT_FALSE(model.WasCancelled());
    EXPECT_EQ(model.InteractiveStart().toText(DateFormat::Log), QString::fromLatin1(c.utcStart));
    EXPECT_EQ(model.InteractiveEnd().toText(DateFormat::Log), QString::fromLatin1(c.utcEnd));
  }
}

TEST_F(CommonUIDatePickerUTCModelTest, ChangingTheZoneRereadsThePickersAndAnOffsetWithSecondsStaysExact) {
  CommonUIDatePickerUTCModel model(time_, &host_);
  model.Init(7, 330, -240);  // a half-hour zone east of UTC
  model.Load();
  model.setStart(At(2024, 5, 14, 6));
  model.setEnd(At(2024, 5, 15, 6));
  EXPECT_EQ(model.utcStartText(), QStringLiteral("05/14/2024 00:30:00"));
  model.setZone(CommonUIDatePickerUTCModel::kUtcZone);
  EXPECT_EQ(model.utcStartText(), QStringLiteral("05/14/2024 06:00:00"));
  model.setZone(7);  // no such entry: the labels stay
  EXPECT_EQ(model.zone(), CommonUIDatePickerUTCModel::kUtcZone);
  EXPECT_EQ(model.utcEndText(), QStringLiteral("05/15/2024 06:00:00"));
  // A shortcut chosen later counts from the clock's UTC now at that moment.
  clock_.set(At(2024, 5, 15, 23, 10));  // 03:10 UTC on the 16th
  ASSERT_TRUE(model.ChooseShortcut(QStringLiteral("today")));
  EXPECT_EQ(model.start(), At(2024, 5, 16));
  EXPECT_EQ(model.end(), At(2024, 5, 16, 3, 10));
  EXPECT_EQ(model.utcEndText(), QStringLiteral("05/16/2024 03:10:00"));
  model.Cancel();
  EXPECT_TRUE(model.WasCancelled());
}

TEST_F(CommonUIDatePickerUTCModelTest, WithoutAHostTheCollectorEntryShowsEmptyBrackets) {
  CommonUIDatePickerUTCModel model(time_, nullptr);
  model.Init(7, -300, -240);
  model.Load();
  EXPECT_EQ(model.zoneEntries().at(1), QStringLiteral("Collector []"));
  EXPECT_EQ(time_.serverOffsetSeconds(), 0);
}

TEST(InterfaceTimeZoneNameTest, NamesTheComputersZone) {
  test::ScopedTimeZone zone("UTC");
  const QString name = CommonUIDatePickerUTCModel::InterfaceTimeZoneName();
  EXPECT_FALSE(name.isEmpty());
  EXPECT_LE(name.size(), 32);
}

// The UTC window's host side on real hosts.
class DatePickerHostTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    host_ = TargetTestHost::Make(GetParam(), {QStringLiteral("PLANT1")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    host_->serviceMode = false;
    boxes_.setPresenter(&presenter_);
    host_->RootExec("insert into QORTIMEZONE (QORTIMEZONEID, TIMEZONENAME) values (7, ' Eastern Standard Time ')");
  }

  HostDatePickerAccess Access() {
    HostContext context = host_->Context();
    context.msgBox = &boxes_;
    OpenConnectionContext open;
    open.logActivity = [this](const QString& line, int) { activity_ << line; };
    return HostDatePickerAccess(context, open);
  }

  std::unique_ptr<TargetTestHost> host_;
  test::RecordingPresenter presenter_;
  QormsgBoxHandler boxes_;
  QStringList activity_;
};

TEST_P(DatePickerHostTest, CollectorZoneNameAndServerClock) {
  HostDatePickerAccess access = Access();
  EXPECT_EQ(access.LookupTimeZoneName(7), QStringLiteral("Eastern Standard Time"));
  EXPECT_TRUE(activity_.first().startsWith(QStringLiteral("Connecting to Zintra server '")));
  EXPECT_EQ(activity_.last(), QStringLiteral("Connection to Zintra was established."));
  EXPECT_EQ(access.LookupTimeZoneName(8), QString());  // no such zone: empty, nothing reported
  EXPECT_TRUE(presenter_.boxes.isEmpty());

  if (GetParam() == HostEngine::SQLite) {
    // The embedded engine's server clock is the connection's (the host's clock); ours runs 95 s behind.
    ManualClock ours(host_->clock().now().addSeconds(-95));
    TimeUtils time(ours);
    EXPECT_TRUE(access.SyncServerTime(time));
    EXPECT_EQ(time.serverOffsetSeconds(), 95);
  } else {
    // The server answers its local time in the session's zone (PGTZ when set).
    SystemClock system;
    TimeUtils time(system);
    auto root = host_->Root();
    ASSERT_TRUE(root);
    QString error;
    const auto sessionNow = test::sessionZoneNow(*root, &error);
    ASSERT_TRUE(sessionNow) << error.toStdString();
    EXPECT_TRUE(access.SyncServerTime(time));
    EXPECT_LT(std::abs(time.serverOffsetSeconds() - system.now().secondsTo(*sessionNow)), 120);
  }
}

TEST_P(DatePickerHostTest, UnreachableHostIsReportedOnceAndLeavesTheNameEmpty) {
  host_->BreakDataSource();
  HostDatePickerAccess access = Access();
  ManualClock clock(At(2024, 5, 15));
  TimeUtils time(clock);
  CommonUIDatePickerUTCModel model(time, &access);
  model.Init(7, -300, -240);
  model.Load();
  EXPECT_EQ(model.zoneEntries().at(1), QStringLiteral("Collector []"));
  ASSERT_EQ(presenter_.boxes.size(), 1);
  EXPECT_TRUE(presenter_.boxes.first().prompt.startsWith(QStringLiteral("Error :\n"))) << presenter_.boxes.first().prompt.toStdString();
  EXPECT_EQ(presenter_.boxes.first().title, QStringLiteral("Failed to connect to Zintra"));
  EXPECT_EQ(presenter_.boxes.first().buttons, MsgBox::kExclamation);
  EXPECT_EQ(activity_.last(), QStringLiteral("Failed to Connect to Zintra."));
  EXPECT_EQ(time.serverOffsetSeconds(), 0);
}

TEST_P(DatePickerHostTest, RefusedConnectionSettingsAreReported) {
  host_->config().setItem(ImporterKeys::kConnectionProvider, QString());
  HostDatePickerAccess access = Access();
  EXPECT_EQ(access.LookupTimeZoneName(7), QString());
  EXPECT_EQ(presenter_.prompts(), QStringList{QStringLiteral("Unable to init Zintra Connection Manager")});
}

INSTANTIATE_TEST_SUITE_P(Engines, DatePickerHostTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
