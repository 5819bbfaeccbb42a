/*
 * Keeps the advanced options dialog's fields in step with the importer's configuration store.
 * RefreshFromConfiguration copies stored text into the public fields: numbers become whole-number
 * text, and YES/TRUE words become booleans. ApplySettings writes the fields back in a fixed order.
 * Each numeric field goes through ApplyNumber with its NumberRule, while the poll wait and the
 * protection flag have their own steps. Check wraps ApplySettings with ReportApplied and Save
 * wraps Check with SaveApplied, so saving always applies first; validation problems go through
 * Warn and leave the form showing what was stored.
 */
#include "importer/dialogs/common_config_advanced_model.h"

#include <limits>

#include "common/collector_settings/settings_numbers.h"
#include "common/config_flags.h"
#include "common/importer_config_keys.h"
#include "foundation/core/qor_error.h"
#include "importer/core/program/importer_program.h"
#include "importer/dialogs/config_dialog_commands.h"

namespace qor {

using namespace ImporterKeys;

// Each rule holds a key and the lowest and highest value handed to ClampedWholeNumber when
// ApplyNumber stores that field, for example 7 and 1000 for the keep-days key.
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kKeepDaysRule{kKeepLogsFor, 7, 1000};
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kStatusSecondsRule{kRefreshStatusSeconds, 0, 99};
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kLogSecondsRule{kRefreshLogSeconds, 0, 99};
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kLogBytesRule{kRefreshLogSize, 1024, 99999};
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kSourceAttemptsRule{kSourceRecoveryAttempts, 0,
                                                                                         999};
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kSourceSecondsRule{kSourceRecoverySeconds, 1, 59};
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kTargetAttemptsRule{kTargetRecoveryAttempts, 0,
                                                                                         999};
const CommonConfigAdvancedModel::NumberRule CommonConfigAdvancedModel::kTargetSecondsRule{kTargetRecoverySeconds, 1, 59};

namespace {

constexpr const char* kPollWaitName = "Artificial Wait between Source Polling";

QString YesNo(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }
QString TrueFalse(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// A stored number as the form shows it: its whole number, or the fallback when it is no number.
QString Shown(const QString& stored, int32_t fallback, int32_t highest = std::numeric_limits<int32_t>::max()) {
  // Only an upper bound is given here, since the lower one is the lowest int32, and only the log
  // size passes a highest. For example, stored text "abc" for the log refresh shows "30".
  const auto value = ClampedWholeNumber(stored, std::numeric_limits<int32_t>::min(), highest);
  return QString::number(value.value_or(fallback));
}

// Both words are compared after trimming and upper-casing, so " yes " ticks a box. Tick boxes read
// YES and the Enabled/Disabled pairs read TRUE, matching what ApplySettings writes through YesNo
// and TrueFalse.
bool IsTicked(const QString& stored) { return stored.trimmed().toUpper() == QLatin1String("YES"); }
bool IsEnabled(const QString& stored) { return stored.trimmed().toUpper() == QLatin1String("TRUE"); }

}  // namespace

CommonConfigAdvancedModel::CommonConfigAdvancedModel(ImporterProgram& program, PasswordDialogs dialogs)
    : program_(program), dialogs_(std::move(dialogs)) {}

QStringList CommonConfigAdvancedModel::Verbosities() {
  QStringList levels;
  for (int level = 0; level <= 9; ++level) levels << QString::number(level);
  return levels;
}

QString CommonConfigAdvancedModel::Item(const char* key) const { return program_.config().item(QString::fromLatin1(key)); }

void CommonConfigAdvancedModel::SetItem(const char* key, const QString& value) {
  program_.config().setItem(QString::fromLatin1(key), value);
}

// Every validation warning uses the exclamation icon and the title "Validation failed".
void CommonConfigAdvancedModel::Warn(const QString& message) {
  program_.msgBox().QorMsgBox(message, MsgBox::kExclamation, QStringLiteral("Validation failed"));
}

// A QorError from the store ends the refresh at that key: fields read before it keep their new
// text, later ones keep what they held, and false is returned after the message.
bool CommonConfigAdvancedModel::RefreshFromConfiguration() {
  try {
    o_log_level = Item(kLogVerbosity);
    o_log_keepdays = Item(kKeepLogsFor);
    o_ntservice_name = Item(kInstanceServiceName);
    o_display_bytes = Shown(Item(kRefreshLogSize), 4096, kLogBytesRule.high);
    o_display_log = Shown(Item(kRefreshLogSeconds), 30);
    o_display_status = Shown(Item(kRefreshStatusSeconds), 5);
    o_source_reconnect_total = Shown(Item(kSourceRecoveryAttempts), 99);
    o_source_reconnect_second = Shown(Item(kSourceRecoverySeconds), 5);
    o_zintra_reconnect_total = Shown(Item(kTargetRecoveryAttempts), 99);
    o_zintra_reconnect_second = Shown(Item(kTargetRecoverySeconds), 5);
    txtPollWait = Shown(Item(kPerformancePollWait), 500);
    o_protect_encrypt = IsTicked(Item(kEncryptProtectConfig));
    o_require_interactive = IsTicked(Item(kPasswordProtectInteractiveImport));
    o_protect_change = IsTicked(Item(kPasswordProtectConfig));
    optThrottleEnabled = IsEnabled(Item(kPerformanceThrottle));
    optMsgBeforeEnabled = IsEnabled(Item(kPerformanceMsgBefore));
    optMsgAfterEnabled = IsEnabled(Item(kPerformanceMsgAfter));
    return true;
  } catch (const QorError&) {
    program_.msgBox().QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"));
    return false;
  }
}

// On success the key and the field get the same number text, so the form shows exactly what was
// stored. When ClampedWholeNumber yields nothing, the user is warned and the field is reset to the
// stored text, which is not checked again.
void CommonConfigAdvancedModel::ApplyNumber(QString& field, const NumberRule& rule) {
  if (const auto value = ClampedWholeNumber(field, rule.low, rule.high)) {
    SetItem(rule.key, QString::number(*value));
    field = QString::number(*value);
    return;
  }
  Warn(QStringLiteral("Invalid value provided for '") + QLatin1String(rule.key) +
       QStringLiteral("'. Will use previous value."));
  field = Item(rule.key);
}

void CommonConfigAdvancedModel::ApplyPollWait() {
  const QString name = QLatin1String(kPollWaitName);
  // The number is taken without limits first, so a missing number and an out-of-range one get
  // different messages below.
  const auto whole = WholeNumberOfText(txtPollWait);
  if (!whole) {
    Warn(QStringLiteral("Invalid value provided for ") + name + QStringLiteral(". Will use previous value."));
    txtPollWait = Item(kPerformancePollWait);
    return;
  }
  // The check is textual, so any dot, even in "5.0", triggers the rounding notice. The number
  // already taken from WholeNumberOfText is used either way.
  if (txtPollWait.contains(QLatin1Char('.'))) {
    Warn(name + QStringLiteral(" field can only accept whole numbers. ") + txtPollWait +
         QStringLiteral(" will be rounded to nearest whole number"));
  }
  int32_t wait = 0;
  // An out-of-range value is replaced by the nearer end with a warning, not rejected. For example,
  // a whole value of 12000 is above kPollWaitHigh, so 9999 is stored and shown.
  if (*whole < kPollWaitLow) {
    Warn(QStringLiteral("Invalid value provided for ") + name + QStringLiteral(". Will use minimum value of 1."));
    wait = kPollWaitLow;
  } else if (*whole > kPollWaitHigh) {
    Warn(QStringLiteral("Invalid value provided for ") + name + QStringLiteral(". Will use maximum value of 9999."));
    wait = kPollWaitHigh;
  } else {
    wait = static_cast<int32_t>(*whole);
  }
  SetItem(kPerformancePollWait, QString::number(wait));
  txtPollWait = QString::number(wait);
}

// Compares the stored flag with the tick box and asks for a password only when they differ. With
// no change, the box's state is simply written as YES or NO.
void CommonConfigAdvancedModel::ApplyProtection() {
  const bool wasOn = IsExactlyYes(Item(kPasswordProtectConfig));
  const QString stored = Item(kPasswordProtectConfigPassword);
  if (!wasOn && o_protect_change) {
    // An unset callback counts as a cancelled dialog, so protection is not switched on without a
    // new password.
    const std::optional<QString> password =
        dialogs_.changePassword ? dialogs_.changePassword(stored) : std::optional<QString>();
    if (password) {
      SetItem(kPasswordProtectConfigPassword, *password);
      SetItem(kPasswordProtectConfig, QStringLiteral("YES"));
    } else {
      o_protect_change = false;  // the box shows what is stored
    }
    return;
  }
  if (wasOn && !o_protect_change) {
    // A missing callback or a refused password keeps protection on and re-ticks the box, so the
    // form matches the store.
    if (dialogs_.askPassword && dialogs_.askPassword(stored)) {
      SetItem(kPasswordProtectConfig, QStringLiteral("NO"));
    } else {
      o_protect_change = true;
    }
    return;
  }
  SetItem(kPasswordProtectConfig, YesNo(o_protect_change));
}

// A QorError anywhere in this order stops the walk. Keys written before it stay changed, later
// ones are untouched, and false reaches Check as a failed apply.
bool CommonConfigAdvancedModel::ApplySettings() {
  try {
    SetItem(kLogVerbosity, o_log_level);
    ApplyNumber(o_log_keepdays, kKeepDaysRule);
    o_ntservice_name = o_ntservice_name.trimmed();
    SetItem(kInstanceServiceName, o_ntservice_name);
    ApplyNumber(o_display_status, kStatusSecondsRule);
    ApplyNumber(o_display_log, kLogSecondsRule);
    ApplyNumber(o_display_bytes, kLogBytesRule);
    SetItem(kEncryptProtectConfig, YesNo(o_protect_encrypt));
    SetItem(kPasswordProtectInteractiveImport, YesNo(o_require_interactive));
    ApplyProtection();
    ApplyNumber(o_source_reconnect_total, kSourceAttemptsRule);
    ApplyNumber(o_source_reconnect_second, kSourceSecondsRule);
    ApplyNumber(o_zintra_reconnect_total, kTargetAttemptsRule);
    ApplyNumber(o_zintra_reconnect_second, kTargetSecondsRule);
    SetItem(kPerformanceThrottle, TrueFalse(optThrottleEnabled));
    ApplyPollWait();
    SetItem(kPerformanceMsgBefore, TrueFalse(optMsgBeforeEnabled));
    SetItem(kPerformanceMsgAfter, TrueFalse(optMsgAfterEnabled));
    return true;
  } catch (const QorError&) {
    return false;
  }
}

bool CommonConfigAdvancedModel::Check() {
  return ReportApplied(program_, ApplySettings());
}

// SaveApplied receives Check's outcome, so a failed apply reaches it as false.
bool CommonConfigAdvancedModel::Save() {
  return SaveApplied(program_, Check());
}

}  // namespace qor
