#pragma once
// QorntSvcCM: the service manager as the status windows and the start-up code see it. It reads a
// named service's state as a status text ("Running", "Stopped", "Start Pending", ... or one of the
// "ERROR: ..." texts) and sends start, stop, pause and continue requests. Every operation takes a
// computer name (empty: this computer) and the service name. Failures never raise: a status read
// that fails gives its error text, a refused request gives nothing (the next status read shows
// the outcome) and, when a logger is given, leaves an "ERROR: <operation>() <reason>" line.
#include <QString>
#include <cstdint>

#include "foundation/service/service_control.h"

namespace qor {

class QorLoggerTXT;

class QorntSvcCM {
 public:
  static inline const QString kStopped = QStringLiteral("Stopped");
  static inline const QString kStartPending = QStringLiteral("Start Pending");
  static inline const QString kStopPending = QStringLiteral("Stop Pending");
  static inline const QString kRunning = QStringLiteral("Running");
  static inline const QString kContinuePending = QStringLiteral("Continue Pending");
  static inline const QString kPausePending = QStringLiteral("Pause Pending");
  static inline const QString kPaused = QStringLiteral("Paused");
  static inline const QString kStatusFailed = QStringLiteral("ERROR: Unable to get status!");
  static inline const QString kNotFound = QStringLiteral("ERROR: Service not found!");
  static inline const QString kNoManager = QStringLiteral("ERROR: Unable to connect to service manager!");

  explicit QorntSvcCM(ServiceControl& control, QorLoggerTXT* log = nullptr) : control_(control), log_(log) {}

  QString ServiceStatus(const QString& computer, const QString& service);
  void vbStartService(const QString& computer, const QString& service);
  void vbStopService(const QString& computer, const QString& service);
  void vbPauseService(const QString& computer, const QString& service);
  void vbContinueService(const QString& computer, const QString& service);

  // True when the service manager answered with the service's state; false when it knows no
  // such service, or could not be asked, or gave no state.
  bool ServiceInstalled(const QString& computer, const QString& service);

  // The status text of a state code; empty for a code outside 1..7.
  static QString StateText(int32_t state);
  // The text of a status read.
  static QString StatusText(const ServiceQuery& query);

 private:
  void request(ServiceCommand command, const char* operation, const QString& computer, const QString& service);

  ServiceControl& control_;
  QorLoggerTXT* log_;
};

}  // namespace qor
