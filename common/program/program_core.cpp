#include "common/program/program_core.h"

#include <cstdio>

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
  if (serviceMode_) {
    // Under systemd standard error goes to the journal: the lines an operator must see land there
    // too, even when the log folder cannot be written.
    const QByteArray tag = programName_.toLocal8Bit() + ": ";
    log_.setLevelZeroMirror([tag](const QString& message) {
      const QByteArray line = tag + message.toLocal8Bit() + '\n';
      std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
      std::fflush(stderr);
    });
  }
}

void ProgramCore::AttachLog() {
  msgBox_.setLogHandler(&log_);
  msgBox_.setSilentOperation(serviceMode_);
  config_.setLogHandler(&log_);
}

}  // namespace qor
