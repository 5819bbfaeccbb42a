/*
 * Turns ServiceControl queries into the fixed status texts and forwards start, stop, pause and
 * continue commands, logging failures instead of raising them. ServiceStatus and ServiceInstalled
 * both go through control_.query. The four vb methods share request, which logs a refused command
 * at level 0 with the operation's name.
 */
#include "foundation/service/qornt_svc_cm.h"

#include "foundation/log/qor_logger_txt.h"

namespace qor {

QString QorntSvcCM::StateText(int32_t state) {
  switch (state) {
    case ServiceState::kStopped: return kStopped;
    case ServiceState::kStartPending: return kStartPending;
    case ServiceState::kStopPending: return kStopPending;
    case ServiceState::kRunning: return kRunning;
    case ServiceState::kContinuePending: return kContinuePending;
    case ServiceState::kPausePending: return kPausePending;
    case ServiceState::kPaused: return kPaused;
    // kUnknown (0) and any other unmapped code fall here, so an Ok read of an unmapped state gives
    // the empty text.
    default: return QString();
  }
}

QString QorntSvcCM::StatusText(const ServiceQuery& query) {
  switch (query.outcome) {
    case ServiceQueryOutcome::Ok: return StateText(query.state);
    case ServiceQueryOutcome::NotFound: return kNotFound;
    case ServiceQueryOutcome::NoManager: return kNoManager;
    case ServiceQueryOutcome::QueryFailed: return kStatusFailed;
  }
  // Reached only for an outcome value outside the enum.
  return kStatusFailed;
}

QString QorntSvcCM::ServiceStatus(const QString& computer, const QString& service) {
  const ServiceQuery query = control_.query(computer, service);
  // Status reads repeat every few seconds: their reasons are diagnostics, not failures to shout.
  if (log_ && query.outcome != ServiceQueryOutcome::Ok)
    log_->WriteLog(QStringLiteral("ServiceStatus(%1) : %2").arg(service, query.reason), 2);
  // The text comes back whatever the outcome, so a caller can compare it with kNotFound or
  // kNoManager.
  return StatusText(query);
}

bool QorntSvcCM::ServiceInstalled(const QString& computer, const QString& service) {
  // Runs its own query and logs nothing; an Ok outcome counts as installed even when the state is
  // kUnknown.
  return control_.query(computer, service).outcome == ServiceQueryOutcome::Ok;
}

void QorntSvcCM::request(ServiceCommand command, const char* operation, const QString& computer,
                         const QString& service) {
  const ServiceCommandResult result = control_.send(command, computer, service);
  if (!result.ok && log_)
    log_->WriteLog(QStringLiteral("ERROR: %1() %2 : %3").arg(QLatin1String(operation), service, result.reason), 0);
}

void QorntSvcCM::vbStartService(const QString& computer, const QString& service) {
  request(ServiceCommand::Start, "vbStartService", computer, service);
}

void QorntSvcCM::vbStopService(const QString& computer, const QString& service) {
  request(ServiceCommand::Stop, "vbStopService", computer, service);
}

void QorntSvcCM::vbPauseService(const QString& computer, const QString& service) {
  request(ServiceCommand::Pause, "vbPauseService", computer, service);
}

void QorntSvcCM::vbContinueService(const QString& computer, const QString& service) {
  request(ServiceCommand::Continue, "vbContinueService", computer, service);
}

}  // namespace qor
