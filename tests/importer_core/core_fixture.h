/*
 * Declares a fixture whose constructor builds the program from options that point at the temporary
 * folder and the manual clock. It then takes the program's log, configuration and message-box
 * handler by reference and routes their paths and presenter into that folder. Tests use DeclareAll
 * and WriteConfigFile to prepare configuration, and LogText to read back what was logged.
 */
#pragma once
// A program folder in a temporary directory with the importer's program object (built as every
// entry point builds it, with fixed secrets), a manual clock, and a message-box presenter that
// records every box.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include "common/importer_config_keys.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/core/secrets.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/program/importer_program.h"

namespace qor {

struct RecordedBox {
  QString prompt;
  int buttons = 0;
  QString title;
};

// Answers every box with OK, so code under test always proceeds as if the user confirmed; a
// missing title is stored as empty text.
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    boxes.push_back({prompt, buttons, title.value_or(QString())});
    return MsgBox::kOk;
  }
  std::vector<RecordedBox> boxes;
};

class CoreFixture : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir and clock exist before program reads their path
  // and address, and log, config and msgBox are references into program.
  CoreFixture()
      : clock(DateTime::of(2026, 3, 5, 8, 0)),
        program(Options(dir.path(), clock)),
        log(program.log()),
        config(program.config()),
        msgBox(program.msgBox()) {
    log.setLogPath(dir.path() + QStringLiteral("/log"));
    log.setEnabled(true);
    log.setBufferLength(1);
    // Verbosity 9 lets every activity line through unless a test lowers it.
    log.setVerbosity(9);
    msgBox.setLogHandler(&log);
    msgBox.setPresenter(&presenter);
    config.setLogHandler(&log);
    config.setPath(ConfigPath());
  }

  // The program name also names the configuration file in ConfigPath and shows up upper-cased in
  // the default audit user; the configuration key is fixed for every test.
  static ProgramOptions Options(const QString& folder, const Clock& clock) {
    Secrets secrets;
    secrets.configKey = QStringLiteral("0123456789");
    secrets.warnings = QStringList{QString::fromLatin1(Secrets::kDevelopmentWarning)};
    ProgramOptions options;
    options.programFolder = folder;
    options.programName = QStringLiteral("m30871");
    options.clock = &clock;
    options.secrets = secrets;
    return options;
  }

  QString ConfigPath() const { return dir.path() + QStringLiteral("/m30871.xml"); }

  // Declares every importer key, dated by the manual clock and rooted in the temporary folder;
  // tests call it before reading or setting items.
  void DeclareAll() { DefineAllImporterKeys(config, clock.now(), dir.path()); }

  // Writes a configuration file whose data element holds the given XML.
  void WriteConfigFile(const QString& dataXml, const QString& version = QStringLiteral("1")) {
    QFile f(ConfigPath());
    // An ASSERT inside a void helper ends only this helper, and the calling test carries on after
    // it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The spec element marks the data as not encrypted, and the version defaults to "1".
    f.write(QStringLiteral("<?xml version=\"1.0\"?><qorconfigurationxml><spec version=\"%1\" encrypted=\"False\">x</spec>"
                           "<data>%2</data></qorconfigurationxml>")
                .arg(version, dataXml)
                .toUtf8());
  }

  QString LogText() const {
    QFile f(log.currentFilePath());
    // Returns empty text when the current log file cannot be opened.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }

  QTemporaryDir dir;
  ManualClock clock;
  ImporterProgram program;
  QorLoggerTXT& log;
  QorConfiguration& config;
  QormsgBoxHandler& msgBox;
  RecordingPresenter presenter;
};

}  // namespace qor
