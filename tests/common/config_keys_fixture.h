#pragma once
// A program folder in a temporary directory with a configuration store (and the log it reports
// to) at a fixed start-up time, for the key declarations both programs make.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/importer_config_keys.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {

class ConfigKeysFixture : public ::testing::Test {
 protected:
  ConfigKeysFixture()
      : clock(DateTime::of(2026, 3, 5, 8, 0)), log(clock, dir.path(), QStringLiteral("m30871")),
        config(QStringLiteral("0123456789")) {
    log.setLogPath(dir.path() + QStringLiteral("/log"));
    log.setEnabled(true);
    log.setBufferLength(1);
    config.setLogHandler(&log);
    config.setPath(ConfigPath());
  }

  QString ConfigPath() const { return dir.path() + QStringLiteral("/m30871.xml"); }

  void DeclareAll() { DefineAllImporterKeys(config, clock.now(), dir.path()); }

  // Writes a configuration file whose data element holds the given XML.
  void WriteConfigFile(const QString& dataXml) {
    QFile f(ConfigPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("<?xml version=\"1.0\"?><qorconfigurationxml><spec version=\"1\" encrypted=\"False\">x</spec>"
                           "<data>%1</data></qorconfigurationxml>")
                .arg(dataXml)
                .toUtf8());
  }

  QTemporaryDir dir;
  ManualClock clock;
  QorLoggerTXT log;
  QorConfiguration config;
};

}  // namespace qor
