#pragma once
// A temporary installation for the collector's program object: the importer's folder with the
// collector in its sub-folder "collector", a fixed clock, and helpers to write the proxy and
// main configuration files before the start-up reads them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "collector/program/collector_program.h"
#include "common/collector_config_keys.h"
#include "common/importer_config_keys.h"
#include "foundation/core/clock.h"
#include "foundation/service/fake_service_control.h"

namespace qor::test {

class ProgramWorld {
 public:
  ProgramWorld() {
    QDir(root.path()).mkpath(QStringLiteral("collector"));
    services.setService(QStringLiteral("Zintra_M52904_Collector"), ServiceState::kStopped);
  }

  QString importerFolder() const { return root.path(); }
  QString collectorFolder() const { return root.filePath(QStringLiteral("collector")); }

  // The proxy file with USE_INTERFACE_CONFIG set (other keys default).
  void writeProxy(const QString& useInterfaceConfig, const QString& startAsService = QStringLiteral("NO")) {
    QorConfiguration proxy;
    proxy.setPath(collectorFolder() + QStringLiteral("/m52904.proxy.xml"));
    DefineCollectorProxyKeys(proxy);
    ASSERT_TRUE(proxy.ReadConfig());
    proxy.setItem(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG"), useInterfaceConfig);
    proxy.setItem(QStringLiteral("OPTIONS\\START_AS_SERVICE"), startAsService);
    ASSERT_TRUE(proxy.SaveConfig());
  }

  // A collector configuration file at path with the given values.
  static void writeConfig(const QString& path, const QString& folder, const std::map<QString, QString>& values) {
    QorConfiguration config;
    config.setPath(path);
    DefineCommonCollectorSettings(config, folder);
    DefineCustomCollectorSettings(config);
    ASSERT_TRUE(config.ReadConfig());
    for (const auto& [key, value] : values) config.setItem(key, value);
    ASSERT_TRUE(config.SaveConfig());
  }

  std::unique_ptr<CollectorProgram> makeProgram() {
    ProgramOptions options;
    options.programFolder = collectorFolder();
    options.clock = &clock;
    options.activityList = {10000, ActivityListLimits::kNever};
    return std::make_unique<CollectorProgram>(std::move(options), &services);
  }

  QString logText() const {
    QString text;
    for (const QString& name : QDir(collectorFolder() + QStringLiteral("/log")).entryList(QDir::Files)) {
      QFile f(collectorFolder() + QStringLiteral("/log/") + name);
      if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
    }
    return text;
  }

  QTemporaryDir root;
  ManualClock clock{DateTime::of(2024, 1, 31, 15, 20)};
  FakeServiceControl services;
};

}  // namespace qor::test
