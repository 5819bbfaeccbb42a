/*
 * Loads the schedule dialog from the configuration and writes it back. Load maps the YES/NO keys
 * to the schedule choice and options, and parses the default last run. ApplyScheduleSettings
 * passes each numeric field through ApplyNumber, which stores a value ScheduleValueOfText accepts,
 * or warns and restores the stored text. It then writes the date and the YES/NO keys. Check and
 * Save wrap that apply with their messages, and Save also saves the configuration.
 */
#include "importer/dialogs/schedule_settings_model.h"

#include "foundation/core/qor_error.h"
#include "common/importer_config_keys.h"
#include "importer/core/schedule_rules.h"

namespace qor {
namespace {

QString YesNo(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }

}  // namespace

using namespace ImporterKeys;

ScheduleSettingsModel::ScheduleSettingsModel(ImporterProgram& program)
    : config_(program.config()), msgBox_(program.msgBox()), program_(program) {}

QString ScheduleSettingsModel::Item(const char* key) const { return config_.item(QString::fromLatin1(key)); }

void ScheduleSettingsModel::SetItem(const char* key, const QString& value) {
  config_.setItem(QString::fromLatin1(key), value);
}

bool ScheduleSettingsModel::Load() {
  try {
    // DAILY wins over HOURLY. Anything else, including no YES at all, selects the every-N-minutes
    // schedule; the MINUTELY key itself is never read here.
    schedule = Item(kScheduleDaily) == QLatin1String("YES")    ? Schedule::Daily
               : Item(kScheduleHourly) == QLatin1String("YES") ? Schedule::Hourly
                                                               : Schedule::EveryNMinutes;
    dayTimeHour = Item(kScheduleDailyHour);
    dayTimeMinutes = Item(kScheduleDailyMinute);
    HourTimeMinutes = Item(kScheduleHourlyMinute);
    MinutelyMinutes = Item(kScheduleMinutelyMinute);
    txtTimeShift = Item(kStartdateShiftMinute);
    optCalcAll = Item(kSubmitCalcRequest) == QLatin1String("YES");
    modeReal = Item(kRealOperationMode) == QLatin1String("YES");
    const auto lastRun = DateTime::parseAny(Item(kDefaultLastRun));
    // An unparsable last run is raised as a QorError, so it ends in the same refresh message as a
    // failed read.
    if (!lastRun) throw QorError(13, QStringLiteral("Type mismatch"));
    dtStart = *lastRun;
    return true;
  } catch (const QorError&) {
    msgBox_.QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"), MsgBox::kExclamation);
    return false;
  }
}

void ScheduleSettingsModel::ApplyNumber(QString& field, ScheduleField rule) {
  const char* key = RuleOf(rule).key;
  // The rule decides both the key and whether the text is accepted. The accepted value, not the
  // typed text, is written back to the field.
  if (const auto value = ScheduleValueOfText(rule, field)) {
    SetItem(key, QString::number(*value));
    field = QString::number(*value);
    return;
  }
  msgBox_.QorMsgBox(
      QStringLiteral("Invalid value provided for '") + QLatin1String(key) + QStringLiteral("'. Will use previous value."),
      MsgBox::kExclamation, QStringLiteral("Validation failed"));
  field = Item(key);
}

bool ScheduleSettingsModel::ApplyScheduleSettings() {
  try {
    ApplyNumber(dayTimeHour, ScheduleField::DailyHour);
    // The date is stored in the configuration format even if the field before it was rejected,
    // since rejections do not throw.
    SetItem(kDefaultLastRun, dtStart.toText(DateFormat::Config));
    ApplyNumber(dayTimeMinutes, ScheduleField::DailyMinute);
    ApplyNumber(HourTimeMinutes, ScheduleField::HourlyMinute);
    ApplyNumber(MinutelyMinutes, ScheduleField::MinutelyMinute);
    ApplyNumber(txtTimeShift, ScheduleField::StartDateShiftMinute);
    // Exactly one of the three schedule keys is written as YES, whatever they held before.
    SetItem(kScheduleDaily, YesNo(schedule == Schedule::Daily));
    SetItem(kScheduleHourly, YesNo(schedule == Schedule::Hourly));
    SetItem(kScheduleMinutely, YesNo(schedule == Schedule::EveryNMinutes));
    SetItem(kSubmitCalcRequest, YesNo(optCalcAll));
    SetItem(kRealOperationMode, YesNo(modeReal));
    return true;
  } catch (const QorError&) {
    return false;
  }
}

bool ScheduleSettingsModel::Check() {
  if (ApplyScheduleSettings()) return true;
  msgBox_.QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
  return false;
}

bool ScheduleSettingsModel::Save() {
  if (!ApplyScheduleSettings()) {
    msgBox_.QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
    return false;
  }
  if (program_.SaveConfiguration()) {
    msgBox_.QorMsgBox(QStringLiteral("Saved successfully"), MsgBox::kInformation);
    return true;
  }
  msgBox_.QorMsgBox(QStringLiteral("Unable to save configuration"), MsgBox::kExclamation);
  return false;
}

}  // namespace qor
