#pragma once
// QorntSvcWatcher: what a status window shows of a service, without the window. It binds a
// service name, a status label and a log view, and refreshes them on two timers:
//   watcher.Init(window);                       // gives the window to both timers
//   watcher.InitServiceControl(name, &error);   // false with the reason: no manager, no service
//   watcher.InitLogView(&error);
//   watcher.EnableStatusAutoRefresh(5);         // status read every 5 s
//   watcher.EnableLogAutoRefresh(2, 4096);      // last 4096 bytes of the log every 2 s
// The status label is statusCaption() with statusColour() (a colour value 0x00BBGGRR: red 255,
// green 65280; none until a status set one); a status text holding "ERROR:" shows "N/A" in red,
// "Running" green, the other known states red, an unknown state its empty text and the colour it
// had. The log view is logText(): the end of the service's current log, newest line first, CR LF
// separated. The current log is named by the handle file "<program>.log_handle" in the program
// folder, which the service's logger rewrites whenever it opens a new log. A missing handle file
// empties the view; a log file that cannot be read leaves it as it was. statusChanged() and
// logChanged() tell the window when there is something new to show.
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/service/qor_timer.h"
#include "foundation/service/qornt_svc_cm.h"

namespace qor {

class QorLoggerTXT;

class QorntSvcWatcher : public QObject {
  Q_OBJECT

 public:
  static constexpr int32_t kDefaultLogBufferSize = 1024;
  static constexpr uint32_t kRed = 255;
  static constexpr uint32_t kGreen = 65280;
  static inline const QString kStatusTimerId = QStringLiteral("SVCCOM_Status_Timer");
  static inline const QString kLogTimerId = QStringLiteral("SVCCOM_Log_Timer");
  static inline const QString kNotAvailable = QStringLiteral("N/A");

  struct StatusLabel {
    QString caption;
    std::optional<uint32_t> colour;
    bool operator==(const StatusLabel&) const = default;
  };

  // programFolder and programName locate the handle file; control is the service manager.
  QorntSvcWatcher(ServiceControl& control, QString programFolder, QString programName,
                  QorLoggerTXT* log = nullptr, QObject* parent = nullptr);
  ~QorntSvcWatcher() override;

  bool Init(QObject* owner);
  bool InitServiceControl(const QString& serviceName, QString* errorText);
  bool InitLogView(QString* errorText);
  void EnableStatusAutoRefresh(int32_t seconds);
  void EnableLogAutoRefresh(int32_t seconds, int32_t bufferSize);
  // A status read shown on the label (what each status timer tick does); errors are ignored.
  void RefreshStatus();
  void RefreshLog();
  QString LastLogFilePath() const;
  const QString& NTserviceNAME() const { return serviceName_; }
  void StartNTservice();
  void StopNTservice();

  bool initialised() const { return initialised_; }
  bool logViewAttached() const { return logViewAttached_; }
  int32_t logBufferSize() const { return logBufferSize_; }
  const QString& statusCaption() const { return label_.caption; }
  std::optional<uint32_t> statusColour() const { return label_.colour; }
  const QString& logText() const { return logText_; }
  QorTimer& statusTimer() { return *statusTimer_; }
  QorTimer& logTimer() { return *logTimer_; }
  QString handleFilePath() const;

  // The label a status text gives, from the label as it is.
  static StatusLabel labelFor(const QString& statusText, const StatusLabel& current);
  // Seconds as timer milliseconds, kept within the timer's range.
  static int32_t secondsToInterval(int32_t seconds);

 signals:
  void statusChanged(const QString& caption);
  void logChanged(const QString& text);

 private:
  void showStatus(const QString& statusText);
  void setLogText(const QString& text);

  ServiceControl& control_;
  QString programFolder_;
  QString programName_;
  QorLoggerTXT* log_;
  bool initialised_ = false;
  QString serviceName_;
  std::unique_ptr<QorntSvcCM> manager_;
  bool labelBound_ = false;
  StatusLabel label_;
  bool logViewAttached_ = false;
  QString logText_;
  int32_t logBufferSize_ = kDefaultLogBufferSize;
  std::unique_ptr<QorTimer> statusTimer_;
  std::unique_ptr<QorTimer> logTimer_;
};

}  // namespace qor
