#pragma once
// CommonConfigAdvancedModel: the "Advanced Configuration" dialog (CommonConfigAdvanced) without its
// window: monitoring, protection, recovery and performance options, held as text.
//
// RefreshFromConfiguration fills the fields: the verbosity, keep-days and service name as stored;
// the other numbers as whole numbers, or a fallback when the stored text is not a number (log
// size 4096, at most 99999; log refresh 30 s; status refresh 5 s; reconnect attempts 99 and
// seconds 5; poll wait 500); a tick box is ticked by "YES", an Enabled/Disabled pair set to
// Enabled by "TRUE" (both trimmed, any case).
// ApplySettings stores the fields in the dialog's order. A numeric field is rounded (half to
// even), limited to its range and stored; a field that is not a number keeps the stored value
// ("Invalid value provided for '<key>'. Will use previous value.", "Validation failed") and shows
// it again. Every field is limited before it is converted, so a huge entry is stored as the
// range's end rather than failing the apply half-way. The poll wait has its own messages (no
// number: previous value kept; decimals: rounded; below 1 / above 9999: the minimum / maximum).
// Protection: switching it on asks for a new password (the change-password dialog) and stores it
// with "YES"; switching it off asks for the password and stores "NO"; a cancelled dialog leaves
// both keys as they were. The two dialogs are the window's, given as PasswordDialogs.
// Check ("check") reports "Unable to apply settings" when the store refused a key; Save ("save")
// applies and saves ("Saved successfully" / "Unable to save configuration").
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace qor {

class ImporterProgram;

class CommonConfigAdvancedModel {
 public:
  static constexpr const char* kCaption = "Advanced Configuration";
  static constexpr const char* kHelpTopic = "12045";

  // The modal password dialogs protection switching shows.
  struct PasswordDialogs {
    // CommonChangeConfigPassword over the stored password: the new password, nullopt when cancelled.
    std::function<std::optional<QString>(const QString& storedPassword)> changePassword;
    // CommonAskForConfigPassword: True when the right password was given.
    std::function<bool(const QString& storedPassword)> askPassword;
  };

  // A numeric field with its key and range.
  struct NumberRule {
    const char* key;
    int32_t low, high;
  };
  static const NumberRule kKeepDaysRule, kStatusSecondsRule, kLogSecondsRule, kLogBytesRule, kSourceAttemptsRule,
      kSourceSecondsRule, kTargetAttemptsRule, kTargetSecondsRule;
  static constexpr int32_t kPollWaitLow = 1;
  static constexpr int32_t kPollWaitHigh = 9999;

  CommonConfigAdvancedModel(ImporterProgram& program, PasswordDialogs dialogs);

  // The verbosity list's entries, "0" to "9".
  static QStringList Verbosities();

  // "Monitoring"
  QString o_log_level;
  QString o_log_keepdays;
  QString o_ntservice_name;
  QString o_display_status;
  QString o_display_log;
  QString o_display_bytes;
  // "Protection"
  bool o_protect_encrypt = false;
  bool o_require_interactive = false;
  bool o_protect_change = false;
  // "Recovery"
  QString o_source_reconnect_total;
  QString o_source_reconnect_second;
  QString o_zintra_reconnect_total;
  QString o_zintra_reconnect_second;
  // "Performance": Enabled is true.
  bool optThrottleEnabled = false;
  QString txtPollWait;
  bool optMsgBeforeEnabled = true;
  bool optMsgAfterEnabled = false;

  // The poll wait and the two message frames can be edited only while throttling is enabled.
  bool pollWaitEditable() const { return optThrottleEnabled; }

  bool RefreshFromConfiguration();
  bool ApplySettings();
  bool Check();
  bool Save();

 private:
  void ApplyNumber(QString& field, const NumberRule& rule);
  void ApplyPollWait();
  void ApplyProtection();
  void Warn(const QString& message);
  QString Item(const char* key) const;
  void SetItem(const char* key, const QString& value);

  ImporterProgram& program_;
  PasswordDialogs dialogs_;
};

}  // namespace qor
