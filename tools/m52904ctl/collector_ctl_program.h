#pragma once
// CollectorCtlProgram: one run of m52904ctl on the collector's program object
// (CollectorProgram), started as the collector starts (same program folder, proxy file, main
// configuration, log folder, secrets, INI file) but without a window and without asking for the
// service's state. Message boxes cannot be shown by a tool: each is printed to standard error,
// written to the log and answered with its default button.
#include <QString>
#include <memory>

#include "collector/program/collector_program.h"
#include "tools/common/ctl_environment.h"

namespace qor::ctl {

class CollectorCtlProgram {
 public:
  explicit CollectorCtlProgram(const CtlEnvironment& env);
  ~CollectorCtlProgram();
  CollectorCtlProgram(const CollectorCtlProgram&) = delete;
  CollectorCtlProgram& operator=(const CollectorCtlProgram&) = delete;

  // False, with the reason printed, when the program folder is missing or a configuration
  // cannot be read.
  bool Start(const QString& commandLine);

  CollectorProgram& collector() { return collector_; }
  CustomCollectorSourceReader& reader() { return *collector_.reader(); }
  QorConfiguration& config() { return collector_.config(); }
  QorLoggerTXT& log() { return collector_.log(); }
  const QString& folder() const { return collector_.programFolder(); }
  const CtlEnvironment& env() const { return env_; }
  QTextStream& out() const { return *env_.out; }
  QTextStream& err() const { return *env_.err; }

 private:
  class ConsolePresenter;

  const CtlEnvironment& env_;
  CollectorProgram collector_;
  std::unique_ptr<ConsolePresenter> presenter_;
};

}  // namespace qor::ctl
