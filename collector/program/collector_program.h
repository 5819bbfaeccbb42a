#pragma once
// CollectorProgram: the collector's program object, one per process. It owns the shared program
// core (folder and name, clock, secrets, log, message boxes, the main configuration, host
// information, the activity log) and what the collector adds: the proxy configuration
// (program name + ".proxy.xml": where the main configuration lives and how the program starts)
// and the source reader. The service mode, the command-line tool and the tests build it the
// same way, from ProgramOptions, and run the start-up through Start():
//   log set-up ("Zintra_M52904_Collector_"), banner, log attached, proxy configuration read,
//   main configuration chosen (the importer's "m*.xml" in the parent folder when
//   OPTIONS\USE_INTERFACE_CONFIG is exactly "YES" and one is found, else the collector's own
//   file), collector keys declared and read, verbosity clamped to 0..9 and log retention to
//   7..1000 (both written back), diagnostics, the source reader's Init, the mode decision.
// Windowless: activity lines go to the log (a window attaches its list through core()).
// The service's state is read through the ServiceControl handed in (systemd when none).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "collector/program/collector_run_mode.h"
#include "collector/source/custom_collector_source_reader.h"
#include "common/program/program_core.h"
#include "foundation/config/qor_configuration.h"

namespace qor {

class EventPump;
class ServiceControl;

class CollectorProgram {
 public:
  static constexpr const char* kLogPostfix = "Zintra_M52904_Collector_";
  static constexpr const char* kProxyInstanceServiceName = "OPTIONS\\INSTANCE_SERVICE_NAME";

  // An empty options.programName is the collector's own ("m52904"). serviceControl: how
  // ServiceRunning asks for the service's state; null: systemd (owned here).
  explicit CollectorProgram(ProgramOptions options, ServiceControl* serviceControl = nullptr);
  ~CollectorProgram();
  CollectorProgram(const CollectorProgram&) = delete;
  CollectorProgram& operator=(const CollectorProgram&) = delete;

  // The start-up with the whole command line; False when a configuration could not be read
  // (the message box has been shown or logged; the program ends).
  bool Start(const QString& commandLine);
  // The same start-up without the mode decision (the command-line tool: no window opens and the
  // service's state is not asked); commandLine is only logged.
  bool StartWithoutWindow(const QString& commandLine);
  CollectorRunMode mode() const { return mode_; }

  ProgramCore& core() { return core_; }
  QorConfiguration& config() { return core_.config(); }
  QorConfiguration& proxy() { return proxy_; }
  QorLoggerTXT& log() { return core_.log(); }
  const Clock& clock() const { return core_.clock(); }
  const QString& programFolder() const { return core_.programFolder(); }
  const QString& programName() const { return core_.programName(); }
  bool ServiceMode() const { return core_.ServiceMode(); }
  void LogActivity(const QString& text, int16_t level) const { core_.LogActivity(text, level); }

  // Lets events through between tags of a run (the service's stop signal); set before Start().
  void setEventPump(const EventPump* events) { events_ = events; }

  // Made by Start() (null before).
  CustomCollectorSourceReader* reader() { return reader_.get(); }

  QString proxyPath() const;
  QString ownConfigurationPath() const;
  // The importer's configuration file: the first "m*.xml" in the program folder's parent
  // folder; empty when there is none.
  QString FindInterfaceConfigFile() const;
  // Whether the main configuration is the importer's file. The importer's keys are then declared
  // too, so that saving it from the collector keeps every setting of the importer.
  bool SharesInterfaceConfig() const { return sharedConfiguration_; }

  // The service's status text ("ServiceStatus = <text>" logged); True when it is "Running".
  bool ServiceRunning(const QString& serviceName);
  QString serviceName() const;

  // Saves the main configuration when it was changed ("Configuration saved to <path>");
  // encryption per OPTIONS\ENCRYPT_PROTECT_CONFIG in any case. A configuration protected by
  // password (OPTIONS\PASSWORD_PROTECT_CONFIG exactly "YES") is saved only when the password
  // prompt (a window's CommonAskForConfigPassword) is given the right password; without a prompt
  // it is not saved. Nothing changed: True.
  bool SaveConfiguration();
  // Asks for the configuration password; True when the expected one was given.
  using ConfigPasswordPrompt = std::function<bool(const QString& expectedPassword)>;
  void setConfigPasswordPrompt(ConfigPasswordPrompt prompt) { passwordPrompt_ = std::move(prompt); }

  // Help: one page per topic, "<topic>.html", in the folder "help" beside the program, opened
  // by the opener (the desktop's browser in the windows); without one there, the "help" folder of
  // the parent folder (the importer's, where an install puts the collector). A missing page shows nothing.
  QString helpFolder() const;
  void setHelpOpener(std::function<void(const QString& pagePath)> opener) { helpOpener_ = std::move(opener); }
  void ShowHelpTopic(const QString& topic) const;
  // Saves the proxy configuration when it was changed ("Proxy Configuration saved to <path>").
  bool SaveProxyConfiguration();

  static int16_t EffectiveVerbosity(const QString& value);
  static int32_t EffectiveKeepLogsFor(const QString& value);

 private:
  bool StartUp(const QString& commandLine, bool serviceMode);
  void WriteBanner();
  bool ReadProxyConfiguration();
  void ChooseMainConfiguration();
  bool ReadMainConfiguration();
  void ApplyLogSettings();
  void WriteDiagnostics(const QString& commandLine);
  void MakeReader();

  ProgramCore core_;
  QorConfiguration proxy_;
  std::unique_ptr<ServiceControl> ownServiceControl_;
  ServiceControl* serviceControl_;
  std::unique_ptr<CustomCollectorSourceReader> reader_;
  CollectorRunMode mode_ = CollectorRunMode::Tray;
  const EventPump* events_ = nullptr;
  bool sharedConfiguration_ = false;
  ConfigPasswordPrompt passwordPrompt_;
  std::function<void(const QString&)> helpOpener_;
};

}  // namespace qor
