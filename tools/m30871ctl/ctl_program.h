#pragma once
// CtlProgram: one run of the tool on the importer's program object (ImporterProgram), built and
// started exactly as the importer is: same program folder, configuration file "m30871.xml", log
// folder and secrets. What the tool adds: its streams, and message boxes that cannot be shown by
// a tool: each is printed to standard error, written to the log and answered with its default
// button.
#include <QString>
#include <memory>

#include "importer/core/program/importer_program.h"
#include "tools/common/ctl_environment.h"

namespace qor::ctl {

class CtlProgram {
 public:
  explicit CtlProgram(const CtlEnvironment& env);
  ~CtlProgram();
  CtlProgram(const CtlProgram&) = delete;
  CtlProgram& operator=(const CtlProgram&) = delete;

  // The importer's start-up (interactive run mode) with the given command line for the log.
  // False, with the reason printed, when the program folder is missing or the configuration
  // cannot be read.
  bool Start(const QString& commandLine);

  ImporterProgram& importer() { return importer_; }
  QorConfiguration& config() { return importer_.config(); }
  QorLoggerTXT& log() { return importer_.log(); }
  QormsgBoxHandler& msgBox() { return importer_.msgBox(); }
  const Secrets& secrets() const { return importer_.secrets(); }
  const Clock& clock() const { return importer_.clock(); }
  const QString& folder() const { return importer_.programFolder(); }
  const CtlEnvironment& env() const { return env_; }
  QTextStream& out() const { return *env_.out; }
  QTextStream& err() const { return *env_.err; }

 private:
  class ConsolePresenter;

  const CtlEnvironment& env_;
  ImporterProgram importer_;
  std::unique_ptr<ConsolePresenter> presenter_;
};

}  // namespace qor::ctl
