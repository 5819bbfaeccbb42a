// The location path of the variable picker against real hosts: the names from the top of the
// LOCATION tree down, ids that name no location, and trees the host should not hold (a parent that
// is gone, parents that lead back, hostile ids) that must give an empty path and a line, never a
// hang or a changed table.
#include <gtest/gtest.h>

#include "foundation/db/connection.h"
#include "importer/core/picker/location_path.h"
#include "tests/target/target_test_host.h"

namespace qor {
namespace {

using test::HostEngine;
using test::TargetTestHost;

const QString kErrorLine = QStringLiteral("0|Error found in Util.GetLocationPath. Error: ");

class LocationPathTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override {
    QString error;
    host_ = TargetTestHost::Make(GetParam(), {QStringLiteral("PLANT1")}, &error);
    ASSERT_TRUE(host_) << error.toStdString();
    const struct {
      int id;
      QVariant name;
      QVariant parent;
    } rows[] = {
        {1, QStringLiteral("North Plant"), QVariant()},
        {2, QStringLiteral("Feed Area"), 1},
        {3, QStringLiteral("Pump 3"), 2},
        {4, QStringLiteral("O'Brien's \\ Shed"), 1},
        {5, QVariant(), 1},                      // a location without a name
        {6, QStringLiteral("Tank Farm"), 0},     // 0 names no location: the top
        {7, QStringLiteral("Orphan"), 99},       // its parent was deleted
        {8, QStringLiteral("Loop A"), 9},        // 8 and 9 are each other's parent
        {9, QStringLiteral("Loop B"), 8},
        {10, QStringLiteral("Under the loop"), 8},
    };
    for (const auto& r : rows) {
      host_->RootExec("insert into LOCATION (LOCID, LOCATION, PARENTID) values (?, ?, ?)", {r.id, r.name, r.parent});
    }
    root_ = host_->Root();
    ASSERT_TRUE(root_);
  }

  std::unique_ptr<TargetTestHost> host_;
  std::unique_ptr<db::Connection> root_;
};

TEST_P(LocationPathTest, PathRunsFromTheTopOfTheTreeDown) {
  struct Case {
    const char* id;
    const char* path;
    bool errorLine;
  } cases[] = {
      {"3", "North Plant\\Feed Area\\Pump 3", false},
      {" 2 ", "North Plant\\Feed Area", false},
      {"1", "North Plant", false},
      {"3.0", "North Plant\\Feed Area\\Pump 3", false},
      {"4", "North Plant\\O'Brien's \\ Shed", false},
      {"5", "North Plant\\", false},
      {"6", "Tank Farm", false},
      // no location at all: no query, no line
      {"0", "", false},
      {"-1", "", false},
      {"", "", false},
      {"   ", "", false},
      // what the host should not hold
      {"7", "", true},
      {"99", "", true},
      {"8", "", true},
      {"10", "", true},
      {"3.5", "", true},
      {"abc", "", true},
      {"1; DELETE FROM LOCATION", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    host_->ClearLog();
    EXPECT_EQ(GetLocationPath(QString::fromLatin1(c.id), *root_, host_->Context()), QString::fromLatin1(c.path));
    EXPECT_EQ(host_->Logged(kErrorLine), c.errorLine) << host_->logLines().join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(host_->RootValue("select count(*) from LOCATION").toInt(), 10);
}

TEST_P(LocationPathTest, MissingTableIsLoggedWithTheDatabasesError) {
  // The facility databases have no LOCATION table: the caller must hand in a root connection.
  auto facility = host_->Facility(QStringLiteral("PLANT1"));
  ASSERT_TRUE(facility);
  EXPECT_EQ(GetLocationPath(QStringLiteral("3"), *facility, host_->Context()), QString());
  ASSERT_TRUE(host_->Logged(kErrorLine));
  const QString line = host_->logLines().filter(kErrorLine).first();
  EXPECT_TRUE(line.contains(QLatin1Char('\n'))) << line.toStdString();
  EXPECT_TRUE(line.contains(QStringLiteral("location"), Qt::CaseInsensitive)) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, LocationPathTest, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         test::HostEngineNamer());

}  // namespace
}  // namespace qor
