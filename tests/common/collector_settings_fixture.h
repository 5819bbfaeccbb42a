#pragma once
// A collector program folder in a temporary directory for the settings dialog models: the main
// configuration with every collector key declared, a logger at full detail, the activity lines,
// and a message box handler whose presenter records every box and answers from a script (or with
// the box's default button).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "common/collector_config_keys.h"
#include "common/collector_settings/collector_settings_context.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/host/common_collector_utilities.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qor::test {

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
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    boxes << ShownBox{prompt, buttons, title.value_or(QString())};
    if (!answers.isEmpty()) return answers.takeFirst();
    return QormsgBoxHandler::defaultAnswer(buttons);
  }
  QStringList prompts() const {
    QStringList result;
    for (const ShownBox& b : boxes) result << b.prompt;
    return result;
  }

  QList<ShownBox> boxes;
  QList<int> answers;  // answers to the next boxes, in order
};

class CollectorSettingsFixture : public ::testing::Test {
 protected:
  CollectorSettingsFixture()
      : clock(DateTime::of(2026, 3, 5, 8, 0)),
        log(clock, dir.path(), QStringLiteral("m52904")),
        config(QStringLiteral("0123456789")),
        utilities(&log, [this](const QString& line, int) { activity << line; }, dir.path()),
        context{config, msgBox, utilities, dir.path(), QStringLiteral("52904"), &log} {
    log.setLogPath(dir.filePath(QStringLiteral("log")));
    log.setEnabled(true);
    log.setBufferLength(1);
    log.setVerbosity(9);
    config.setLogHandler(&log);
    config.setPath(dir.filePath(QStringLiteral("m52904.xml")));
    DefineCommonCollectorSettings(config, dir.path());
    DefineCustomCollectorSettings(config);
    msgBox.setLogHandler(&log);
    msgBox.setPresenter(&presenter);
  }

  QString item(const QString& key) const { return config.item(key); }
  void set(const QString& key, const QString& value) { config.setItem(key, value); }

  // The messages of the log so far, without their time stamps.
  QStringList logLines() {
    QFile file(log.currentFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      lines << line.mid(11);
    return lines;
  }
  bool logged(const QString& line) { return logLines().contains(line); }

  // A folder below the program folder, made when asked.
  QString folder(const QString& name, bool make) {
    const QString path = dir.filePath(name);
    if (make) QDir().mkpath(path);
    return path;
  }

  QTemporaryDir dir;
  ManualClock clock;
  QorLoggerTXT log;
  QorConfiguration config;
  RecordingPresenter presenter;
  QormsgBoxHandler msgBox;
  QStringList activity;
  CommonCollectorUtilities utilities;
  CollectorSettingsContext context;
};

// The shapes of the boxes the dialogs show.
inline ShownBox ValidationFailed(const QString& key) {
  return {QStringLiteral("Invalid value provided for '") + key + QStringLiteral("'. Will use previous value."),
          MsgBox::kExclamation, QStringLiteral("Validation failed")};
}

}  // namespace qor::test
