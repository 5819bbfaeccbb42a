#pragma once
// ImporterStartup: the start-up steps of the importer that need no window, in this order:
// decide the run mode from the command line; set up the log (folder "log" beside the program,
// enabled, every line written at once, postfix "_ntservice"/"_interactive", handle-file
// assertion in service mode); collect the host information; write the banner; hand the log to
// the message boxes (silent in service mode) and the configuration; set the configuration path
// (program folder + program name + ".xml") and key; declare every key; read the configuration
// (failure: "Unable to read configuration at <path>" titled "Unable to start <title>", and the
// program ends); clamp and store back the verbosity (0..9, else 0) and the log retention
// (7..1000 days, else 30) and run the log housekeeping; set encryption; write the diagnostic
// lines; set the help path; dump the configuration. The program then opens the window of the
// mode (StartService / StartInteractive). It works on the program object (ImporterProgram::Start
// runs it), whose objects outlive the start-up.
#include <QString>
#include <cstdint>

namespace qor {

class ImporterProgram;

enum class ImporterRunMode { Interactive, Service };

class ImporterStartup {
 public:
  explicit ImporterStartup(ImporterProgram& program) : program_(program) {}

  // The whole command line, upper-cased, equal to "NTSERVICE": service mode; anything else
  // (including blanks around it or further words) interactive.
  static ImporterRunMode RunModeOf(const QString& commandLine);
  static QString ConfigurationPathFor(const QString& programFolder, const QString& programName);
  // Captions of the two windows.
  static QString ServiceCaption();
  static QString InteractiveCaption();

  // Runs the steps above; False when the configuration could not be read (the program ends).
  bool Run(const QString& commandLine);
  ImporterRunMode mode() const { return mode_; }

  // The start-up clamps, as values: a number is clamped into range, anything else gives the
  // fallback.
  static int16_t EffectiveVerbosity(const QString& value);
  static int32_t EffectiveKeepLogsFor(const QString& value);

 private:
  void SetUpLog();
  void WriteBanner();
  bool ReadConfiguration();
  void ApplyLogSettings();
  void WriteDiagnostics(const QString& commandLine);

  ImporterProgram& program_;
  ImporterRunMode mode_ = ImporterRunMode::Interactive;
};

}  // namespace qor
