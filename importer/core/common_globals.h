#pragma once
// CommonGlobals: the importer's process-wide values and the shared procedures every importer
// part uses. One per program, made before start-up with the program's logger and configuration;
// start-up sets the run mode. It owns the activity log (LogActivity) and the state kept between
// imports (CurrentSource, AuditUserOverride), so the import environment can point at them.
// Windows plug in through seams; without them (service mode, tools) the procedures do what
// service mode does: the activity line goes to the log only; a help page is not shown; a
// password-protected configuration is not saved (nothing is written).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/date_time.h"
#include "foundation/log/qor_logger_txt.h"
#include "importer/core/driver/activity_log.h"
#include "importer/core/driver/import_environment.h"
#include "importer/core/driver/import_seams.h"

namespace qor {

class CommonGlobals {
 public:
  CommonGlobals(QorLoggerTXT& log, QorConfiguration& config, QString programFolder);

  // ServiceMode: fixed by start-up from the command line, before anything takes activity()
  // (setting it replaces the activity log; its sink is kept).
  bool ServiceMode() const { return serviceMode_; }
  void setServiceMode(bool value);
  // 1 Oracle, 2 SQL Server; 0 until a connection manager has been initialised.
  int16_t DbType = 0;
  // CurrentSource and AuditUserOverride.
  ImporterState& state() { return state_; }

  ActivityLog& activity() { return *activity_; }
  void setActivitySink(ActivitySink* sink);
  void setHelpOpener(std::function<void(const QString& pagePath)> opener) { helpOpener_ = std::move(opener); }
  void setConfigPasswordPrompt(ConfigPasswordPrompt* prompt) { passwordPrompt_ = prompt; }

  void LogActivity(const QString& text, int16_t level) { activity_->LogActivity(text, level); }
  void ClearActivityLog() { activity_->ClearActivityLog(); }

  // The help folder beside the program (one page per topic, "<topic>.html").
  void SetHelpFilePath();
  QString helpFilePath() const { return helpFilePath_; }
  // Opens the topic's page when it exists; errors and missing pages show nothing.
  void ShowHelpTopic(const QString& topic) const;

  // AuditUserOverride when set, else "VIA_M30871".
  QString AuditUserName() const { return state_.AuditUserName(); }
  // A date as an SQL literal of the host's dialect (DbType 1: TO_DATE('05-Mar-2026 01:05:07 PM',
  // 'dd-Mon-yyyy HH:MI:SS AM'); 2: '2026-03-05 13:05:07'); empty for any other type.
  QString SqlDateLiteral(const DateTime& date) const;

  // Saves the configuration when it was changed: encryption per OPTIONS\ENCRYPT_PROTECT_CONFIG
  // ("YES" in any case), the password prompt when OPTIONS\PASSWORD_PROTECT_CONFIG is exactly
  // "YES", then "Configuration saved to <path>". False when nothing was changed, the prompt was
  // cancelled or missing, or the file could not be written.
  bool SaveConfiguration();

  QorLoggerTXT& log() const { return log_; }
  QorConfiguration& config() const { return config_; }
  QString programFolder() const { return programFolder_; }

 private:
  bool SaveChangedConfiguration();

  QorLoggerTXT& log_;
  QorConfiguration& config_;
  QString programFolder_;
  bool serviceMode_ = false;
  std::unique_ptr<ActivityLog> activity_;
  ImporterState state_;
  QString helpFilePath_;
  std::function<void(const QString&)> helpOpener_;
  ConfigPasswordPrompt* passwordPrompt_ = nullptr;
};

}  // namespace qor
