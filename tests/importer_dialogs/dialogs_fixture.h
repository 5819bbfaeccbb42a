/*
 * Builds the importer's program object in a temporary folder with a manual clock and fixed
 * secrets. It sends the log, the configuration and the message boxes to a log file in that folder,
 * declares every importer key and attaches a recording activity list. Tests change settings
 * through set(), read them through item(), and check presenter.boxes and activityList.lines
 * afterwards. Members are built in declaration order, so dir and clock exist before the program's
 * constructor uses them. The presenter and activity list are only handed to the program in the
 * constructor body, after every member is built.
 */
#pragma once
// The importer's program object in a temporary program folder, built as every entry point builds
// it (every key declared, a manual clock, fixed secrets), with a message box presenter that
// records every box and answers from a script, and the activity list the windows would show.
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "common/importer_config_keys.h"
#include "common/program/activity_log.h"
#include "foundation/core/clock.h"
#include "foundation/core/secrets.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/program/importer_program.h"

// Lets gtest print QString values in quotes in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qor::test {

// A defaulted equality compares prompt, buttons and title, so expected boxes must match all three
// fields. A box shown without a title records an empty one.
struct ShownBox {
  QString prompt;
  int buttons = 0;
  QString title;
  bool operator==(const ShownBox&) const = default;
};

inline void PrintTo(const ShownBox& box, std::ostream* os) {
  *os << "{\"" << box.prompt.toStdString() << "\", " << box.buttons << ", \"" << box.title.toStdString() << "\"}";
}

class RecordingPresenter : public MessageBoxPresenter {
 public:
  // Scripted answers are taken first in, first out. Once they run out, the handler's default
  // answer for the buttons is returned.
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    boxes << ShownBox{prompt, buttons, title.value_or(QString())};
    if (!answers.isEmpty()) return answers.takeFirst();
    return QormsgBoxHandler::defaultAnswer(buttons);
  }
  QStringList prompts() const {
    QStringList result;
    for (const ShownBox& box : boxes) result << box.prompt;
    return result;
  }

  QList<ShownBox> boxes;
  QList<int> answers;
};

// The main window's activity list.
class RecordingActivityList : public ActivitySink {
 public:
  void AppendActivityLine(const QString& line) override { lines << line; }
  void ClearActivity() override { lines.clear(); }
  int ActivityLineCount() const override { return static_cast<int>(lines.size()); }
  QStringList lines;
};

// The host schema password the test cluster's roles carry (set by the suite's environment).
inline QString TestHostSchemaPassword() {
  // The environment variable wins. The fallback is used only when it is unset or empty.
  const QString fromEnvironment = qEnvironmentVariable("QOR_HOST_SCHEMA_PASSWORD");
  return fromEnvironment.isEmpty() ? QStringLiteral("H0st'pw") : fromEnvironment;
}

inline ProgramOptions TestProgramOptions(const QString& folder, const Clock& clock) {
  Secrets secrets;
  secrets.hostSchemaPassword = TestHostSchemaPassword();
  secrets.configKey = QStringLiteral("0123456789");
  secrets.dataFileKey = QStringLiteral("datafile-key");
  ProgramOptions options;
  options.programFolder = folder;
  options.programName = QStringLiteral("m30871");
  options.clock = &clock;
  options.secrets = secrets;
  return options;
}

class DialogsFixture : public ::testing::Test {
 protected:
  // dir and clock are declared before program, so both are ready when TestProgramOptions reads
  // them.
  DialogsFixture() : clock(DateTime::of(2026, 3, 5, 8, 0)), program(TestProgramOptions(dir.path(), clock)) {
    QorLoggerTXT& log = program.log();
    log.setLogPath(dir.path() + QStringLiteral("/log"));
    log.setEnabled(true);
    log.setBufferLength(1);
    log.setVerbosity(9);
    program.msgBox().setLogHandler(&log);
    program.msgBox().setPresenter(&presenter);
    program.config().setLogHandler(&log);
    program.config().setPath(dir.path() + QStringLiteral("/m30871.xml"));
    // Key defaults are derived from the manual clock's time and the temporary folder.
    DefineAllImporterKeys(program.config(), clock.now(), dir.path());
    program.setActivitySink(&activityList);
  }

  QString item(const char* key) { return program.config().item(QString::fromLatin1(key)); }
  void set(const char* key, const QString& value) { program.config().setItem(QString::fromLatin1(key), value); }

  // The validation refusal box, with the key's name placed inside the prompt.
  static ShownBox ValidationFailed(const char* key) {
    return {QStringLiteral("Invalid value provided for '") + QLatin1String(key) +
                QStringLiteral("'. Will use previous value."),
            MsgBox::kExclamation, QStringLiteral("Validation failed")};
  }

  QTemporaryDir dir;
  ManualClock clock;
  ImporterProgram program;
  RecordingPresenter presenter;
  RecordingActivityList activityList;
};

}  // namespace qor::test
