#pragma once
// CommonGlobals: the importer's process-wide values and the shared procedures every importer
// part uses. One per program, made by start-up with the program's logger, message boxes and
// configuration. Windows plug in through seams; without them (service mode, tools) the
// procedures do what service mode does:
//   - ActivitySink: the main window's activity list (LogActivity appends there in interactive
//     mode, emptying it first above 32000 lines and after the append above 20000);
//   - help opener: shows one page of the help folder (ShowHelpTopic; a missing page shows nothing);
//   - configuration password prompt: asked before saving a password-protected configuration;
//     False means cancelled. Without a prompt such a configuration is not saved.
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/date_time.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {

class ActivitySink {
 public:
  virtual ~ActivitySink() = default;
  virtual int lineCount() const = 0;
  virtual void clear() = 0;
  virtual void appendAndSelect(const QString& line) = 0;
};

class CommonGlobals {
 public:
  static constexpr int kActivityClearBefore = 32000;
  static constexpr int kActivityClearAfter = 20000;

  CommonGlobals(QorLoggerTXT& log, QorConfiguration& config, QString programFolder);

  // Process-wide values.
  bool ServiceMode = false;
  int16_t DbType = 0;          // 1 Oracle, 2 SQL Server; 0 until a connection manager is initialised
  QString AuditUserOverride;   // the designated collector's write-as user; empty when none

  void setActivitySink(ActivitySink* sink) { activity_ = sink; }
  void setHelpOpener(std::function<void(const QString& pagePath)> opener) { helpOpener_ = std::move(opener); }
  void setConfigPasswordPrompt(std::function<bool()> prompt) { passwordPrompt_ = std::move(prompt); }

  // The activity line: to the window's list in interactive mode (when the log's verbosity is at
  // least level), and to the log at level in every mode.
  void LogActivity(const QString& text, int16_t level);
  void ClearActivityLog();

  // The help folder beside the program (one page per topic, "<topic>.html").
  void SetHelpFilePath();
  QString helpFilePath() const { return helpFilePath_; }
  void ShowHelpTopic(const QString& topic) const;

  // AuditUserOverride when set, else "VIA_M30871".
  QString AuditUserName() const;
  // A date as an SQL literal of the host's dialect (DbType 1: TO_DATE('05-Mar-2026 01:05:07 PM',
  // 'dd-Mon-yyyy HH:MI:SS AM'); 2: '2026-03-05 13:05:07'); empty for any other type.
  QString SqlDateLiteral(const DateTime& date) const;

  // Saves the configuration when it was changed: encryption per OPTIONS\ENCRYPT_PROTECT_CONFIG
  // ("YES" in any case), the password prompt when OPTIONS\PASSWORD_PROTECT_CONFIG is exactly
  // "YES", then "Configuration saved to <path>". False when nothing was changed, the prompt was
  // cancelled or the file could not be written.
  bool SaveConfiguration();

  QorLoggerTXT& log() const { return log_; }
  QorConfiguration& config() const { return config_; }
  QString programFolder() const { return programFolder_; }

 private:
  bool SaveChangedConfiguration();

  QorLoggerTXT& log_;
  QorConfiguration& config_;
  QString programFolder_;
  QString helpFilePath_;
  ActivitySink* activity_ = nullptr;
  std::function<void(const QString&)> helpOpener_;
  std::function<bool()> passwordPrompt_;
};

}  // namespace qor
