#include "common/program/program_core.h"

namespace qor {

ProgramCore::ProgramCore(ProgramOptions options)
    : programFolder_(std::move(options.programFolder)),
      programName_(std::move(options.programName)),
      clock_(options.clock ? options.clock : &systemClock_),
      secrets_(options.secrets ? std::move(*options.secrets) : Secrets::read(programFolder_)),
      log_(*clock_, programFolder_, programName_),
      config_(secrets_.configKey),
      activity_(log_, false, options.activityList) {}

void ProgramCore::setServiceMode(bool value) {
  serviceMode_ = value;
  activity_.setServiceMode(value);
}

void ProgramCore::SetUpLog(const QString& postfix) {
  log_.setLogPath(programFolder_ + QStringLiteral("/log"));
  log_.setEnabled(true);
  log_.setBufferLength(1);
  log_.setPostfix(postfix);
  log_.setLogHandleAssertion(serviceMode_);
}

void ProgramCore::AttachLog() {
  msgBox_.setLogHandler(&log_);
  msgBox_.setSilentOperation(serviceMode_);
  config_.setLogHandler(&log_);
}

}  // namespace qor
