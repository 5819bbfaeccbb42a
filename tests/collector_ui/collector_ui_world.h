#pragma once
// The world a collector window test runs in: a temporary installation (the collector in the
// sub-folder "collector", its proxy and own configuration files, live and historical folders, an
// embedded datalog with tags logged every minute), a clock the test sets, a service manager in
// memory, message boxes recorded instead of shown (answered as the test says), the user's runtime
// and configuration folders pointed into the installation, and the collector's program object
// started the way m52904 starts it. The windows get a context with a launcher that records the
// programs they start.
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "collector/program/collector_program.h"
#include "collector/service/collector_run_source.h"
#include "collector/ui/parts/collector_window_context.h"
#include "foundation/core/clock.h"
#include "foundation/core/event_pump.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/service/fake_service_control.h"

namespace qor::test {

struct ShownBox {
  QString prompt;
  int buttons = 0;
  QString title;
  bool operator==(const ShownBox&) const = default;
};
inline void PrintTo(const ShownBox& box, std::ostream* os) {
  *os << '{' << box.prompt.toStdString() << ", " << box.buttons << ", " << box.title.toStdString() << '}';
}

// Records every box; answers with the next queued answer, else the box's default.
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    boxes << ShownBox{prompt, buttons, title.value_or(QString())};
    if (onShow) onShow(prompt);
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
  std::function<void(const QString&)> onShow;
};

struct Launch {
  QString program;
  QStringList arguments;
  bool operator==(const Launch&) const = default;
};

class CollectorUiWorld {
 public:
  static constexpr const char* kServiceName = "Zintra_M52904_Collector";

  CollectorUiWorld();
  ~CollectorUiWorld();

  QString collectorFolder() const { return root.filePath(QStringLiteral("collector")); }
  QString liveFolder() const { return collectorFolder() + QStringLiteral("/live"); }
  QString historicalFolder() const { return collectorFolder() + QStringLiteral("/historical"); }
  QString runtimeFolder() const { return root.filePath(QStringLiteral("runtime")); }
  QString configHome() const { return root.filePath(QStringLiteral("config")); }

  // Keys of the collector's own configuration file, written before the program starts.
  std::map<QString, QString> settings;
  QString proxyUseInterfaceConfig = QStringLiteral("NO");
  QString proxyStartAsService = QStringLiteral("NO");

  // The datalog: the tags (FloatTable unless the key says StringTable) and their values, one per
  // minute between from and to (local wall times), value = minute index + tag index / 10.
  void writeDatalog(const QStringList& tagKeys, const DateTime& from, const DateTime& to);
  // The files, then the program object's start-up with the command line; the program's run source
  // is the real reader unless useFakeSource.
  bool start(const QString& commandLine = QStringLiteral("TRAYAPP"));
  CollectorWindowContext& context() { return *context_; }
  CollectorProgram& program() { return *program_; }
  QString logText() const;

  QTemporaryDir root;
  ManualClock clock{DateTime::of(2024, 1, 31, 15, 20, 30)};
  FakeServiceControl services;
  RecordingPresenter presenter;
  EventPump events;
  QList<Launch> launches;
  bool launchSucceeds = true;
  bool trayAvailable = true;
  // When set, the windows drive this source instead of the real reader.
  CollectorRunSource* fakeSource = nullptr;

 private:
  std::unique_ptr<CollectorProgram> program_;
  std::unique_ptr<SourceReaderRunSource> readerSource_;
  std::unique_ptr<CollectorWindowContext> context_;
  QByteArray savedRuntime_;
  QByteArray savedConfigHome_;
};

}  // namespace qor::test
