// The collector designation: the host's collectors listed by lower-cased name (embedded host and
// test cluster), the configured one selected, what applying stores and warns, what happens without
// a host, and launching the collector program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/collector_config_keys.h"
#include "common/importer_config_keys.h"
#include "importer/dialogs/common_config_collector_model.h"
#include "tests/importer_dialogs/designation_host.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

using namespace ImporterKeys;

// Collects the entry names in display order; index 0 is the placeholder entry.
QStringList Names(const CommonConfigCollectorModel& model) {
  QStringList names;
  for (const auto& entry : model.entries()) names << entry.name;
  return names;
}

// Runs each test against both host engines. SetUp adds three collectors sharing one product id and
// one with a different id, deliberately out of name order.
class CollectorModelOnHost : public DialogsFixture, public ::testing::WithParamInterface<HostEngine> {
 protected:
  void SetUp() override {
    host = std::make_unique<DesignationHost>(GetParam(), dir.filePath(QStringLiteral("host")), program);
    // Stops the test early if the host could not be created, and shows the host's error.
    ASSERT_TRUE(host->error().isEmpty()) << host->error().toStdString();
    ASSERT_TRUE(host->AddCollector(7, QStringLiteral("b"), 30871, QStringLiteral("1.0.1")));
    ASSERT_TRUE(host->AddCollector(3, QStringLiteral("A"), 30871, QStringLiteral("2.4.0")));
    ASSERT_TRUE(host->AddCollector(5, QStringLiteral("Plant collector"), 30871, QString()));
    ASSERT_TRUE(host->AddCollector(9, QStringLiteral("Another product"), 41000, QStringLiteral("1.0.1")));
  }
  std::unique_ptr<DesignationHost> host;
};

// The placeholder comes first, followed by the matching collectors sorted by lower-cased name, so
// "A" precedes "b". The collector with the other product id is left out. The configured id 7
// selects "b" at index 2.
TEST_P(CollectorModelOnHost, ListsThisProductsCollectorsByLowerCasedName) {
  set(kG2ServerInterfaceId, QStringLiteral("7"));
  CommonConfigCollectorModel model(program);
  model.Open();
  EXPECT_EQ(Names(model), (QStringList{QStringLiteral("{{{    Not yet assigned    }}}"), QStringLiteral("A"),
                                       QStringLiteral("b"), QStringLiteral("Plant collector")}));
  EXPECT_EQ(model.entries()[1].interfaceId, 3);
  EXPECT_EQ(model.entries()[1].version, QStringLiteral("2.4.0"));
  EXPECT_EQ(model.selected(), 2) << "the configured collector";
  EXPECT_TRUE(presenter.boxes.isEmpty()) << presenter.prompts().join(QLatin1Char('|')).toStdString();
}

// An id that belongs to the other product, an id no collector has, and a non-number each select
// the placeholder at index 0.
TEST_P(CollectorModelOnHost, AnUnknownOrUnreadableIdSelectsNotYetAssigned) {
  for (const QString& configured : {QStringLiteral("9"), QStringLiteral("42"), QStringLiteral("seven")}) {
    set(kG2ServerInterfaceId, configured);
    CommonConfigCollectorModel model(program);
    model.Open();
    EXPECT_EQ(model.selected(), 0) << configured.toStdString();
  }
}

// Choosing an entry stores its id, 0 for the placeholder, and logs the designation. Only a version
// that differs from the importer's own raises a warning box; a collector with no version is not
// compared.
TEST_P(CollectorModelOnHost, ApplyingStoresTheIdAndChecksTheVersion) {
  struct Case {
    QString name;
    QString stored;
    bool warned;
  };
  const QList<Case> cases = {
      {QStringLiteral("A"), QStringLiteral("3"), true},  // 2.4.0 is not this importer's 1.0.1
      {QStringLiteral("b"), QStringLiteral("7"), false},
      {QStringLiteral("Plant collector"), QStringLiteral("5"), false},  // no version: nothing to compare
      {QStringLiteral("{{{    Not yet assigned    }}}"), QStringLiteral("0"), false},
  };
  for (const Case& c : cases) {
    presenter.boxes.clear();
    activityList.lines.clear();
    CommonConfigCollectorModel model(program);
    model.Open();
    // Selection is by index, looked up from the entry's name.
    model.select(static_cast<int>(Names(model).indexOf(c.name)));
    ASSERT_TRUE(model.Check());
    EXPECT_EQ(item(kG2ServerInterfaceId), c.stored) << c.name.toStdString();
    EXPECT_EQ(activityList.lines.last(), QStringLiteral("This Collector is now designated as : ") + c.name);
    if (c.warned) {
      ASSERT_EQ(presenter.boxes.size(), 1);
      EXPECT_EQ(presenter.boxes[0].title, QStringLiteral("Version Validation Failed"));
      EXPECT_TRUE(presenter.boxes[0].prompt.contains(QStringLiteral("(2.4.0)")));
    } else {
      EXPECT_TRUE(presenter.boxes.isEmpty()) << c.name.toStdString();
    }
  }
}

// Index 2 is "b". The key is reset to 0 in memory before rereading, so the reread 7 can only come
// from the saved file.
TEST_P(CollectorModelOnHost, SaveWritesTheDesignation) {
  CommonConfigCollectorModel model(program);
  model.Open();
  model.select(2);
  ASSERT_TRUE(model.Save());
  EXPECT_EQ(presenter.prompts().last(), QStringLiteral("Saved successfully"));
  set(kG2ServerInterfaceId, QStringLiteral("0"));
  ASSERT_TRUE(program.config().ReadConfig());
  EXPECT_EQ(item(kG2ServerInterfaceId), QStringLiteral("7"));
}

// Each instantiation's name comes from its engine, giving one suite run per engine.
INSTANTIATE_TEST_SUITE_P(Engines, CollectorModelOnHost, ::testing::Values(HostEngine::SQLite, HostEngine::PostgreSQL),
                         [](const auto& info) { return std::string(EngineName(info.param)); });

class CollectorModel : public DialogsFixture {};

// A blank provider fails while initialising the connection manager, and a SQLite source that does
// not exist fails while connecting. In both cases one exclamation box appears, only the
// placeholder is listed, and applying stores 0 despite the configured 7.
TEST_F(CollectorModel, WithoutAHostOnlyNotYetAssignedIsOfferedAndApplyingStoresZero) {
  struct Case {
    QString provider, source;
    ShownBox firstBox;  // prompt prefix, buttons, title
  };
  const QList<Case> cases = {
      {QStringLiteral(" "), QStringLiteral("x"),
       {QStringLiteral("Unable to init Zintra Connection Manager"), MsgBox::kExclamation, QString()}},
      {QStringLiteral("SQLite"), dir.filePath(QStringLiteral("missing")),
       {QStringLiteral("Error :\r\n"), MsgBox::kExclamation, QStringLiteral("Failed to connect to Zintra")}},
  };
  for (const Case& c : cases) {
    set(kConnectionProvider, c.provider);
    set(kConnectionDataSource, c.source);
    set(kG2ServerInterfaceId, QStringLiteral("7"));
    presenter.boxes.clear();
    CommonConfigCollectorModel model(program);
    model.Open();
    EXPECT_EQ(Names(model), QStringList{QStringLiteral("{{{    Not yet assigned    }}}")});
    ASSERT_EQ(presenter.boxes.size(), 1);
    EXPECT_TRUE(presenter.boxes[0].prompt.startsWith(c.firstBox.prompt)) << presenter.boxes[0].prompt.toStdString();
    EXPECT_EQ(presenter.boxes[0].buttons, c.firstBox.buttons);
    EXPECT_EQ(presenter.boxes[0].title, c.firstBox.title);
    ASSERT_TRUE(model.Check());
    EXPECT_EQ(item(kG2ServerInterfaceId), QStringLiteral("0"));
  }
}

// The collector buttons are visible when the collector id key holds a value and hidden when it is
// empty.
TEST_F(CollectorModel, CollectorButtonsFollowTheCollectorId) {
  const QString key = QString::fromLatin1(CollectorKeys::kCollectorId);
  set(kConnectionProvider, QStringLiteral(" "));
  for (const auto& [id, visible] : QList<std::pair<QString, bool>>{{QStringLiteral("52904"), true}, {QString(), false}}) {
    program.config().setItem(key, id);
    CommonConfigCollectorModel model(program);
    model.Open();
    EXPECT_EQ(model.collectorButtonsVisible(), visible) << id.toStdString();
  }
}

// The program path is fixed under the fixture directory. Before the file exists, launching fails
// with an activity line and never calls the launcher. Once an executable file is in place, the
// launcher receives the path and the VISIBLE argument.
TEST_F(CollectorModel, LaunchStartsTheInstalledCollectorWithVisible) {
  QStringList started;
  CommonConfigCollectorModel model(program);
  model.setLauncher([&started](const QString& path, const QStringList& arguments, QString*) {
    started << path << arguments;
    return true;
  });
  const QString path = dir.filePath(QStringLiteral("collector/m52904"));
  EXPECT_EQ(model.CollectorProgramPath(), path);

  EXPECT_FALSE(model.LaunchCollector());
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(activityList.lines.last(), QStringLiteral("Unable to launch ") + path + QStringLiteral(", program not available"));

  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("collector"))));
  // This local QFile named program shadows the fixture's program member for the rest of the test.
  QFile program(path);
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("#!/bin/sh\n");
  program.close();
  program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(model.LaunchCollector());
  EXPECT_EQ(started, (QStringList{path, QStringLiteral("VISIBLE")}));
}

// The launcher reports failure through its error out-parameter, and the model appends that text to
// the activity line after a colon.
TEST_F(CollectorModel, AStartThatFailsIsReported) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("collector"))));
  const QString path = dir.filePath(QStringLiteral("collector/m52904"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  CommonConfigCollectorModel model(program);
  model.setLauncher([](const QString&, const QStringList&, QString* error) {
    *error = QStringLiteral("exec format error");
    return false;
  });
  EXPECT_FALSE(model.LaunchCollector());
  EXPECT_EQ(activityList.lines.last(), QStringLiteral("Unable to launch ") + path + QStringLiteral(": exec format error"));
}

}  // namespace
}  // namespace qor::test
