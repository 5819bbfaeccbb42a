// The collector designation and host connection windows on an embedded host built from deploy/host.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "common/collector_config_keys.h"
#include "common/importer_config_keys.h"
#include "importer/ui/config_dialogs/common_config_collector.h"
#include "importer/ui/config_dialogs/common_config_zintra.h"
#include "tests/importer_config_ui/window_test_support.h"
#include "tests/importer_dialogs/designation_host.h"
#include "tests/importer_dialogs/dialogs_fixture.h"

namespace qor::test {
namespace {

using namespace ImporterKeys;

// An embedded SQLite host in the fixture's directory with four collectors: three share the number
// 30871 and "Other product" has 52904.
class DesignationWindow : public DialogsFixture {
 protected:
  void SetUp() override {
    host = std::make_unique<DesignationHost>(HostEngine::SQLite, dir.filePath(QStringLiteral("host")), program);
    ASSERT_TRUE(host->error().isEmpty()) << host->error().toStdString();
    ASSERT_TRUE(host->AddCollector(1, QStringLiteral("zeta"), 30871, QStringLiteral("1.0.1")));
    ASSERT_TRUE(host->AddCollector(2, QStringLiteral("b"), 30871, QStringLiteral("1.0.1")));
    ASSERT_TRUE(host->AddCollector(3, QStringLiteral("A"), 30871, QStringLiteral("1.0.1")));
    // Having a different number from the rest, "Other product" does not appear in the window's
    // list.
    ASSERT_TRUE(host->AddCollector(4, QStringLiteral("Other product"), 52904, QStringLiteral("1.0.1")));
  }
  // Texts of every combo entry in order, placeholder included.
  static QStringList Items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
  }
  std::unique_ptr<DesignationHost> host;
};

TEST_F(DesignationWindow, ListsTheCollectorsByLowerCasedNameAndSelectsTheConfiguredOne) {
  set(kG2ServerInterfaceId, QStringLiteral("2"));
  CommonConfigCollector window(program);
  window.show();
  auto* list = window.findChild<QComboBox*>(QStringLiteral("dbCollector"));
  ASSERT_NE(list, nullptr);
  // The placeholder comes first, then the collectors ordered by name; itemData holds each
  // collector's id, so index 3, zeta, carries id 1.
  EXPECT_EQ(Items(list), (QStringList{QStringLiteral("{{{    Not yet assigned    }}}"), QStringLiteral("A"),
                                      QStringLiteral("b"), QStringLiteral("zeta")}));
  // The configured interface "2" selects collector b.
  EXPECT_EQ(list->currentText(), QStringLiteral("b"));
  EXPECT_EQ(list->itemData(3).toInt(), 1);
  EXPECT_FALSE(list->isEditable());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Collector Configuration"));
}

TEST_F(DesignationWindow, ApplyStoresTheChosenCollectorAndTellsTheActivityList) {
  CommonConfigCollector window(program);
  window.show();
  auto* list = window.findChild<QComboBox*>(QStringLiteral("dbCollector"));
  // Index 3 is zeta, so applying stores its id "1" and the activity list announces it by name.
  list->setCurrentIndex(3);
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(item(kG2ServerInterfaceId), QStringLiteral("1"));
  EXPECT_EQ(activityList.lines.last(), QStringLiteral("This Collector is now designated as : zeta"));
  // The placeholder at index 0 stores "0"; neither apply shows a box.
  list->setCurrentIndex(0);
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(item(kG2ServerInterfaceId), QStringLiteral("0"));
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(DesignationWindow, CollectorButtonsAppearOnlyForACollectorId) {
  // A set collector id shows the fraCollector frame and an empty one hides it; the window is
  // rebuilt on each pass after the id changes.
  for (const auto& [id, shown] : QList<std::pair<QString, bool>>{{QStringLiteral("52904"), true}, {QString(), false}}) {
    program.config().setItem(QString::fromLatin1(CollectorKeys::kCollectorId), id);
    CommonConfigCollector window(program);
    window.show();
    auto* frame = window.findChild<QGroupBox*>(QStringLiteral("fraCollector"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->isVisible(), shown) << id.toStdString();
  }
}

TEST_F(DesignationWindow, HostConnectionWindowTestsAndLimitsTheTimeouts) {
  CommonConfigZintra window(program);
  window.show();
  // The connect button tests the embedded host and reports success in a box.
  Press(&window, QStringLiteral("connect"));
  ASSERT_FALSE(presenter.boxes.isEmpty());
  EXPECT_EQ(presenter.boxes.last().prompt, QStringLiteral("Connection to Zintra was successful."));

  // Out-of-range timeouts are clamped on apply: 250 becomes 99 and 0 becomes 1, and the edit shows
  // the clamped value too.
  Type(&window, QStringLiteral("connection_timeout"), QStringLiteral("250"));
  Type(&window, QStringLiteral("command_timeout"), QStringLiteral("0"));
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(item(kConnectionTimeout), QStringLiteral("99"));
  EXPECT_EQ(item(kConnectionCommandTimeout), QStringLiteral("1"));
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("connection_timeout"))->text(), QStringLiteral("99"));

  // Choosing a database type brings its provider; a provider the host does not know fails the
  // test, and nothing is stored.
  auto* type = window.findChild<QComboBox*>(QStringLiteral("dbType"));
  type->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, so it is emitted by hand to run the handler that
  // fills in the provider for the chosen type.
  emit type->activated(0);
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("provider"))->text(), QStringLiteral("OraOLEDB.Oracle"));
  presenter.boxes.clear();
  // Applying with a provider the host cannot use fails with a box, and the stored provider and
  // type keep their earlier values.
  Press(&window, QStringLiteral("check"));
  EXPECT_EQ(presenter.prompts().last(), QStringLiteral("Unable to apply settings"));
  EXPECT_EQ(item(kConnectionProvider), QStringLiteral("SQLite"));
  EXPECT_EQ(item(kConnectionDbType), QStringLiteral("2"));
}

}  // namespace
}  // namespace qor::test
