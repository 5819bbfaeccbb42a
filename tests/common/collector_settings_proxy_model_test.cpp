// The proxy settings dialog: options and names from the proxy file, which fields are offered, and
// the save sequence with its messages and the restart notice.
#include "common/collector_settings/common_collector_settings_proxy_model.h"
#include "tests/common/collector_settings_fixture.h"

namespace qor {
namespace {

using test::ShownBox;

// Proxy dialog tests. On top of the shared program folder they add a second configuration store
// for the proxy file, with only its own keys declared, and a model built over it with two save
// actions that a test can make fail.
class ProxySettings : public test::CollectorSettingsFixture {
 protected:
  // The proxy store reports to the same log and writes to its own file beside the main
  // configuration. Its items start at the declared proxy defaults.
  ProxySettings() : proxy(QStringLiteral("0123456789")) {
    proxy.setLogHandler(&log);
    proxy.setPath(dir.filePath(QStringLiteral("m52904.proxy.xml")));
    DefineCollectorProxyKeys(proxy);
  }

  // The first action writes the proxy file only while proxySaves is true; the && skips SaveConfig
  // when the flag is false, so no file is written. The second action stands for saving the main
  // configuration and just returns mainSaves. Both read the flags through this, so flags changed
  // after the model is built still take effect.
  CommonCollectorSettingsProxyModel makeModel() {
    return CommonCollectorSettingsProxyModel(
        proxy, msgBox, [this] { return proxySaves && proxy.SaveConfig(); }, [this] { return mainSaves; });
  }

  QorConfiguration proxy;
  bool proxySaves = true;
  bool mainSaves = true;

  // The saved and restart boxes carry no title, so the presenter records an empty QString for
  // them.
  const ShownBox saved{QStringLiteral("Saved successfully"), MsgBox::kInformation, QString()};
  const ShownBox restart{QStringLiteral("You must restart the collector for your changes to take affect."),
                         MsgBox::kOkOnly, QString()};
};

TEST_F(ProxySettings, LoadFillsTheFieldsAndTheOptionsDecideWhatIsOffered) {
  CommonCollectorSettingsProxyModel model = makeModel();
  ASSERT_TRUE(model.Load());
  // Under the declared defaults, USE_INTERFACE_CONFIG is YES and START_AS_SERVICE is NO.
  EXPECT_TRUE(model.optInterface);
  EXPECT_FALSE(model.optNTService);
  EXPECT_EQ(model.o_trayapp_name, QStringLiteral("Zintra_M52904_Collector"));
  EXPECT_EQ(model.o_ntservice_name, QStringLiteral("Zintra_M52904_Collector"));
  // Configuring the collector is offered only when it does not use the interface's configuration.
  // The tray app name is offered only when it does not start as a service, and the service name
  // only when it does.
  EXPECT_FALSE(model.configureCollectorEnabled());
  EXPECT_TRUE(model.trayAppNameEnabled());
  EXPECT_FALSE(model.serviceNameEnabled());
  EXPECT_EQ(model.ConfigurationCaption(), QStringLiteral("Zintra_M52904_Collector - Configuration"));

  // Proxy flags are compared exactly: "yes" is not YES.
  proxy.setItem(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG"), QStringLiteral("yes"));
  proxy.setItem(QStringLiteral("OPTIONS\\START_AS_SERVICE"), QStringLiteral("YES"));
  // Load rereads the proxy store, so the same model picks up the items set just above.
  ASSERT_TRUE(model.Load());
  EXPECT_FALSE(model.optInterface);
  EXPECT_TRUE(model.optNTService);
  EXPECT_TRUE(model.configureCollectorEnabled());
  EXPECT_FALSE(model.trayAppNameEnabled());
  EXPECT_TRUE(model.serviceNameEnabled());
}

// Check trims both names and writes the two options as YES or NO into the proxy store only.
TEST_F(ProxySettings, CheckStoresTheFourFieldsWithoutSaving) {
  CommonCollectorSettingsProxyModel model = makeModel();
  ASSERT_TRUE(model.Load());
  model.optInterface = false;
  model.optNTService = true;
  model.o_trayapp_name = QStringLiteral("  Line 2 Tray ");
  model.o_ntservice_name = QStringLiteral(" Line2Collector");
  EXPECT_TRUE(model.Check());
  EXPECT_EQ(proxy.item(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG")), QStringLiteral("NO"));
  EXPECT_EQ(proxy.item(QStringLiteral("OPTIONS\\START_AS_SERVICE")), QStringLiteral("YES"));
  EXPECT_EQ(proxy.item(QStringLiteral("OPTIONS\\INSTANCE_TRAYAPP_NAME")), QStringLiteral("Line 2 Tray"));
  EXPECT_EQ(proxy.item(QStringLiteral("OPTIONS\\INSTANCE_SERVICE_NAME")), QStringLiteral("Line2Collector"));
  // The proxy file appears only after a SaveConfig, so its absence shows that Check did not save.
  EXPECT_FALSE(QFile::exists(proxy.path()));
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(ProxySettings, SaveTellsWhatHappenedAndAsksForARestartWhenTheFileChoiceChanged) {
  struct Case {
    const char* what;
    QString stored;  // USE_INTERFACE_CONFIG in the proxy file
    bool interface;
    bool proxyOk, mainOk;
    QList<ShownBox> boxes;
    bool result;
  };
  const ShownBox proxyFailed{QStringLiteral("Unable to save proxy configuration"), MsgBox::kExclamation, QString()};
  const ShownBox mainFailed{QStringLiteral("Unable to save configuration"), MsgBox::kExclamation, QString()};
  // A restart is asked for whenever the chosen option differs from the exact stored text; "yes"
  // counts as a difference. A failed main save replaces the saved box but still asks for the
  // restart. A failed proxy save shows only its own box.
  const Case cases[] = {
      {"unchanged choice", QStringLiteral("YES"), true, true, true, {saved}, true},
      {"interface newly chosen", QStringLiteral("NO"), true, true, true, {saved, restart}, true},
      {"standalone newly chosen", QStringLiteral("YES"), false, true, true, {saved, restart}, true},
      {"a stored value neither YES nor NO", QStringLiteral("yes"), true, true, true, {saved, restart}, true},
      {"main file not saved", QStringLiteral("NO"), true, true, false, {mainFailed, restart}, false},
      {"proxy file not saved", QStringLiteral("NO"), true, false, true, {proxyFailed}, false},
  };
  for (const Case& c : cases) {
    proxy.setItem(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG"), c.stored);
    // The model is rebuilt each round so that Load reads the value just stored. The boxes are
    // cleared after Load, so only the boxes shown by Save are compared.
    CommonCollectorSettingsProxyModel model = makeModel();
    ASSERT_TRUE(model.Load());
    presenter.boxes.clear();
    proxySaves = c.proxyOk;
    mainSaves = c.mainOk;
    model.optInterface = c.interface;
    EXPECT_EQ(model.Save(), c.result) << c.what;
    EXPECT_EQ(presenter.boxes, c.boxes) << c.what;
  }
}

TEST_F(ProxySettings, ARestartIsAskedForOnceThoughTheChoiceWasAppliedBeforeSaving) {
  proxy.setItem(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG"), QStringLiteral("NO"));
  CommonCollectorSettingsProxyModel model = makeModel();
  ASSERT_TRUE(model.Load());
  model.optInterface = true;
  // Check already writes YES into the store, yet the restart box still follows. The comparison is
  // therefore made against the value that Load read.
  ASSERT_TRUE(model.Check());
  EXPECT_TRUE(model.Save());
  EXPECT_EQ(presenter.boxes, (QList<ShownBox>{saved, restart}));

  // Saved again without a change: the file already names the interface's configuration.
  presenter.boxes.clear();
  EXPECT_TRUE(model.Save());
  EXPECT_EQ(presenter.boxes, QList<ShownBox>{saved});

  // A fresh store reading the written file shows that YES reached the disk and not only the
  // in-memory item.
  QorConfiguration reread(QStringLiteral("0123456789"));
  reread.setPath(proxy.path());
  DefineCollectorProxyKeys(reread);
  ASSERT_TRUE(reread.ReadConfig());
  EXPECT_EQ(reread.item(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG")), QStringLiteral("YES"));
}

// With no keys declared, each of the three calls fails with exactly one box. Save shows the same
// apply failure as Check and no saved box.
TEST_F(ProxySettings, AProxyConfigurationWithoutItsKeysIsReported) {
  QorConfiguration bare;
  CommonCollectorSettingsProxyModel model(bare, msgBox, [] { return true; }, [] { return true; });
  EXPECT_FALSE(model.Load());
  EXPECT_FALSE(model.Check());
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter.prompts(),
            (QStringList{QStringLiteral("Failed to refresh UI from CONFIG"), QStringLiteral("Unable to apply settings"),
                         QStringLiteral("Unable to apply settings")}));
}

}  // namespace
}  // namespace qor
