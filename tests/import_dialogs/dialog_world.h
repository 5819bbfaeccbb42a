#pragma once
// DialogWorld: an interactive importer program for the window tests: a program folder of its
// own, started as the windowed program starts, whose configuration reaches a test host
// (tests/target/target_test_host.h) and whose message boxes are recorded instead of shown.
// ModalScript answers the modal windows an operation opens, one step per window, by object name;
// a modal window no step expects is closed after a few seconds, so a test fails instead of hanging.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "importer/core/program/importer_program.h"
#include "tests/importer_ui_models/recording_presenter.h"
#include "tests/target/target_test_host.h"

class QWidget;

namespace qor::test {

class DialogWorld {
 public:
  // nullptr and error when the host or the program cannot be made.
  static std::unique_ptr<DialogWorld> Make(HostEngine engine, const QStringList& facilities, QString* error);
  ~DialogWorld();

  TargetTestHost& host() { return *host_; }
  ImporterProgram& program() { return *program_; }
  RecordingPresenter& presenter() { return presenter_; }
  ManualClock& clock() { return host_->clock(); }
  QString programFolder() const { return folder_.path(); }
  // The log lines written so far, without their time prefix.
  QStringList LogLines();

 private:
  DialogWorld() = default;

  QTemporaryDir folder_;
  std::unique_ptr<TargetTestHost> host_;
  std::unique_ptr<ImporterProgram> program_;
  RecordingPresenter presenter_;
};

// Acts on modal windows as they come up: each step waits until the active modal window has its
// object name, then acts on it. Steps run in order; a window that stays open (a refused login)
// can be the next step's too.
class ModalScript : public QObject {
 public:
  ModalScript();
  void Then(const QString& windowName, std::function<void(QWidget* window)> act);
  bool Finished() const { return steps_.isEmpty(); }
  // The steps that never found their window.
  QStringList Pending() const;
  // The modal windows that came up when no step expected them (closed by the script).
  QStringList unexpected;

 private:
  void Poll();

  struct Step {
    QString windowName;
    std::function<void(QWidget*)> act;
  };
  QList<Step> steps_;
  QTimer timer_;
  QWidget* unexpected_ = nullptr;
  int unexpectedTicks_ = 0;
};

}  // namespace qor::test
