/*
 * Builds a DialogWorld from a temporary program folder, a test host, and an ImporterProgram
 * started on the host's clock with fixed test secrets. The program's connection settings are then
 * copied from the host's configuration, and its message boxes go to a recording presenter.
 * LogLines reads the program's current log file back as messages. ModalScript polls every 10 ms
 * for the active modal window and runs the next step whose name matches. It closes a modal window
 * no step expects after about 300 polls.
 */
#include "tests/import_dialogs/dialog_world.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include "common/importer_config_keys.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor::test {

// Each failure returns nullptr. Folder and start-up failures write *error here, and a host failure
// leaves it as TargetTestHost::Make filled it.
std::unique_ptr<DialogWorld> DialogWorld::Make(HostEngine engine, const QStringList& facilities, QString* error) {
  std::unique_ptr<DialogWorld> world(new DialogWorld());
  if (!world->folder_.isValid()) {
    *error = QStringLiteral("no temporary folder");
    return nullptr;
  }
  world->host_ = TargetTestHost::Make(engine, facilities, error);
  if (!world->host_) return nullptr;
  ProgramOptions options;
  options.programFolder = world->folder_.path();
  options.programName = QStringLiteral("m30871");
  // The program keeps a pointer to the host's clock. Members are destroyed in reverse order, so
  // program_ goes before host_ and never outlives that clock.
  options.clock = &world->host_->clock();
  Secrets secrets;
  secrets.hostSchemaPassword = QStringLiteral("H0st'pw");  // the test hosts' schema password
  secrets.configKey = QStringLiteral("test-config-key");
  secrets.dataFileKey = QStringLiteral("test-data-key");
  options.secrets = secrets;
  world->program_ = std::make_unique<ImporterProgram>(std::move(options));
  if (!world->program_->Start(QString())) {
    *error = QStringLiteral("the program's start-up failed");
    return nullptr;
  }
  // These keys are copied after Start, so the program's connection settings are the host's.
  for (const char* key : {ImporterKeys::kConnectionDbType, ImporterKeys::kConnectionProvider,
                          ImporterKeys::kConnectionDataSource, ImporterKeys::kConnectionCustomizations,
                          ImporterKeys::kConnectionTimeout, ImporterKeys::kConnectionCommandTimeout}) {
    world->program_->config().setItem(QString::fromLatin1(key), world->host_->config().item(QString::fromLatin1(key)));
  }
  // Boxes the program raises after this point are recorded by presenter_ instead of being shown.
  world->program_->core().setMessageBoxPresenter(&world->presenter_);
  return world;
}

DialogWorld::~DialogWorld() {
  // program_ can be null when Make failed before creating it.
  if (program_) program_->log().closeLog();
}

QStringList DialogWorld::LogLines() {
  QStringList lines;
  QFile file(program_->log().currentFilePath());
  if (!file.open(QIODevice::ReadOnly)) return lines;
  // Lines end in CR LF, each "hh:mm:ss : message"; a message may go on over further lines.
  QStringList raw = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  // The file ends in CR LF, which leaves one empty string after the split; it is dropped here.
  if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
  for (const QString& line : raw) {
    // In "12:34:56 : started", index 2 is ':' and characters 8 to 10 are " : ", so "started" is
    // kept. Other lines continue the previous message; any that come before the first message are
    // dropped.
    if (line.size() >= 11 && line.at(2) == QLatin1Char(':') && line.mid(8, 3) == QStringLiteral(" : ")) {
      lines << line.mid(11);
    } else if (!lines.isEmpty()) {
      lines.last() += QLatin1Char('\n') + line;
    }
  }
  return lines;
}

ModalScript::ModalScript() {
  timer_.setInterval(10);
  // The timer keeps firing inside a modal dialog's own event loop, so Poll runs while the window
  // is open.
  connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
  timer_.start();
}

void ModalScript::Then(const QString& windowName, std::function<void(QWidget*)> act) {
  steps_.append({windowName, std::move(act)});
}

QStringList ModalScript::Pending() const {
  QStringList names;
  for (const Step& s : steps_) names << s.windowName;
  return names;
}

void ModalScript::Poll() {
  QWidget* window = QApplication::activeModalWidget();
  if (!window || !window->isVisible()) return;
  // The step is removed before it acts, so an act that opens another modal window leaves the next
  // step ready to match it.
  if (!steps_.isEmpty() && window->objectName() == steps_.first().windowName) {
    unexpected_ = nullptr;
    const Step step = steps_.takeFirst();
    step.act(window);
    return;
  }
  // Polls are counted while the same unexpected window stays active. At 10 ms each, 300 polls is
  // about three seconds, after which the window is recorded and closed.
  if (window != unexpected_) {
    unexpected_ = window;
    unexpectedTicks_ = 0;
  } else if (++unexpectedTicks_ > 300) {  // about three seconds
    unexpected << window->objectName();
    unexpected_ = nullptr;
    window->close();
  }
}

}  // namespace qor::test
