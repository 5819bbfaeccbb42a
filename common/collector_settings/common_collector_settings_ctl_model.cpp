/*
 * Moves the general settings between the configuration and text and flag fields a form binds to.
 * Load reads each key and turns malformed stored text into fixed defaults. Apply writes the fields
 * back in a fixed order, checking folders and limiting schedule numbers, and rewrites some fields
 * with what was stored. Every read and write goes through Item and SetItem on the shared context's
 * configuration. Load and Apply catch QorError, the configuration's failure signal, and turn it
 * into a false result. The browser pair passes one folder field out to a file browser model and
 * takes a saved choice back.
 */
#include "common/collector_settings/common_collector_settings_ctl_model.h"

#include "common/collector_config_keys.h"
#include "common/collector_settings/common_collector_file_browser_model.h"
#include "common/collector_settings/settings_numbers.h"
#include "common/config_flags.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/qor_error.h"
#include "foundation/host/common_collector_folder_not_found.h"
#include "foundation/host/common_collector_utilities.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {
namespace {

using namespace CollectorKeys;

// Flags are always stored as exactly "YES" or "NO", the form Load's exact-"YES" checks accept.
QString YesNo(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }

// The default dialog: the question as a Yes/No box, answered on the dialog.
void AskThroughMessageBox(QormsgBoxHandler& msgBox, CommonCollectorFolderNotFound& dialog) {
  // A custom dialog set through setFolderCreationDialog replaces this. The dialog object is
  // answered either way, so ApplyFolder goes on the same way afterwards.
  if (msgBox.QorMsgBox(dialog.text(), MsgBox::kYesNo | MsgBox::kQuestion) == MsgBox::kYes) {
    dialog.Yes();
  } else {
    dialog.No();
  }
}

}  // namespace

CommonCollectorSettingsCtlModel::CommonCollectorSettingsCtlModel(const CollectorSettingsContext& context)
    : context_(context) {}

QString CommonCollectorSettingsCtlModel::Item(const char* key) const {
  return context_.config.item(QString::fromLatin1(key));
}

void CommonCollectorSettingsCtlModel::SetItem(const char* key, const QString& value) {
  context_.config.setItem(QString::fromLatin1(key), value);
}

bool CommonCollectorSettingsCtlModel::Load() {
  try {
    txtOutput = Item(kXmlLiveFilePath);
    txtHistoricalOutput = Item(kXmlHistoricalFilePath);
    // A check box is set only when its key holds exactly "YES". Any other text, blank included,
    // clears it.
    chkUTC = IsExactlyYes(Item(kUtcTime));
    chkDataViewer = IsExactlyYes(Item(kShowDataViewer));
    chkCompress = IsExactlyYes(Item(kCompressXml));
    chkEncrypt = IsExactlyYes(Item(kEncryptXml));
    // The list has one entry per verbosity; start-up has already limited the stored value.
    cboLogLevel = ClampedWholeNumber(Item(kLogVerbosity), 0, kLogLevels - 1).value_or(0);
    txtKeepXMLFiles4Days = NumberTextOr(Item(kKeepXmlFilesFor), QStringLiteral("90"));

    // Daily wins when both daily and hourly say "YES". Minutely is chosen when neither does, even
    // if its own key is not "YES".
    schedule = IsExactlyYes(Item(kScheduleDaily))    ? Schedule::Daily
               : IsExactlyYes(Item(kScheduleHourly)) ? Schedule::Hourly
                                                     : Schedule::Minutely;
    dayTimeHour = NumberTextOr(Item(kScheduleDailyHour), QStringLiteral("0"));
    dayTimeMinutes = NumberTextOr(Item(kScheduleDailyMinute), QStringLiteral("1"));
    HourTimeMinutes = NumberTextOr(Item(kScheduleHourlyMinute), QStringLiteral("1"));
    const QString minutely = Item(kScheduleMinutelyMinute);
    const auto everyN = WholeNumberOfText(minutely);
    // Text that is not a whole number, or is negative, shows "10". A value above a day's 1440
    // minutes shows "1440". A valid value keeps its trimmed text, so " 30 " shows "30".
    MinutelyMinutes = !everyN || *everyN < 0 ? QStringLiteral("10")
                      : *everyN > 1440       ? QStringLiteral("1440")
                                             : minutely.trimmed();

    // Only an exact "NO" disables an option, so a blank or missing key leaves it enabled.
    dailyEnabled_ = Item(kEnableDailySchedule) != QLatin1String("NO");
    hourlyEnabled_ = Item(kEnableHourlySchedule) != QLatin1String("NO");
    minutelyEnabled_ = Item(kEnableMinutelySchedule) != QLatin1String("NO");
    return true;
  } catch (const QorError&) {
    context_.msgBox.QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"), MsgBox::kExclamation);
    return false;
  }
}

bool CommonCollectorSettingsCtlModel::Apply() {
  try {
    SetItem(kLogVerbosity, QString::number(cboLogLevel));
    // The new verbosity takes effect in the running logger at once, not only after a restart. This
    // is skipped when the context has no logger.
    if (QorLoggerTXT* logger = context_.collectorLogger) logger->setVerbosity(static_cast<int16_t>(cboLogLevel));
    SetItem(kUtcTime, YesNo(chkUTC));
    SetItem(kShowDataViewer, YesNo(chkDataViewer));
    SetItem(kCompressXml, YesNo(chkCompress));
    SetItem(kEncryptXml, YesNo(chkEncrypt));
    // When the retention text gives no value within 7..1000, 90 is stored. The field is rewritten
    // with the stored text so the form shows what was kept.
    const QString keep = QString::number(ClampedWholeNumber(txtKeepXMLFiles4Days, 7, 1000).value_or(90));
    SetItem(kKeepXmlFilesFor, keep);
    txtKeepXMLFiles4Days = keep;

    // Only the live folder complains when blank. A blank historical folder silently keeps its
    // stored value.
    ApplyFolder(txtOutput, kXmlLiveFilePath, true);
    ApplyFolder(txtHistoricalOutput, kXmlHistoricalFilePath, false);

    // The last argument is used for values below the range. For example "-3" gives 0 for an hour,
    // but "-3" gives 10 for the every-N-minutes field, while "99" for an hour gives 23.
    ApplyScheduleNumber(dayTimeHour, kScheduleDailyHour, 0, 23, 0);
    ApplyScheduleNumber(dayTimeMinutes, kScheduleDailyMinute, 0, 59, 0);
    ApplyScheduleNumber(HourTimeMinutes, kScheduleHourlyMinute, 0, 59, 0);
    ApplyScheduleNumber(MinutelyMinutes, kScheduleMinutelyMinute, 0, 1440, 10);

    // Written last and from one enum, so exactly one of the three keys is "YES" after a successful
    // Apply.
    SetItem(kScheduleDaily, YesNo(schedule == Schedule::Daily));
    SetItem(kScheduleHourly, YesNo(schedule == Schedule::Hourly));
    SetItem(kScheduleMinutely, YesNo(schedule == Schedule::Minutely));
    return true;
  } catch (const QorError&) {
    // No message here: a key refused part-way leaves the keys before it stored, and callers decide
    // how to report it.
    return false;
  }
}

void CommonCollectorSettingsCtlModel::ApplyFolder(QString& field, const char* key, bool isLive) {
  // What is stored is the trimmed text, so that is what gets checked (and created).
  const QString folder = field.trimmed();
  // A writable folder is stored at once, with no existence prompt.
  if (context_.utilities.IsFilehWritable(folder)) {
    SetItem(key, folder);
    return;
  }
  // Returning without SetItem leaves the configuration's previous folder in place.
  if (folder.isEmpty()) {
    if (isLive) context_.msgBox.QorMsgBox(QStringLiteral("The live data folder path must not be blank"), MsgBox::kOkOnly);
    return;
  }
  // An existing folder we cannot write to is not missing: offering to create it would mislead.
  // The check above has logged why it was not accepted.
  if (!context_.utilities.FolderExists(folder)) {
    CommonCollectorFolderNotFound dialog(context_.utilities, context_.msgBox);
    dialog.SetFolder(folder);
    if (folderDialog_) {
      folderDialog_(dialog);
    } else {
      AskThroughMessageBox(context_.msgBox, dialog);
    }
  }
  SetItem(key, folder);
}

void CommonCollectorSettingsCtlModel::ApplyScheduleNumber(QString& field, const char* key, int32_t low, int32_t high,
                                                          int32_t belowValue) {
  if (const auto whole = WholeNumberOfText(field)) {
    // In-range values pass through unchanged. Above high they are capped at high, and below low
    // they become belowValue rather than low.
    const int32_t value = *whole < low ? belowValue : *whole > high ? high : static_cast<int32_t>(*whole);
    SetItem(key, QString::number(value));
    field = QString::number(value);
    return;
  }
  context_.msgBox.QorMsgBox(
      QStringLiteral("Invalid value provided for '") + QLatin1String(key) + QStringLiteral("'. Will use previous value."),
      MsgBox::kExclamation, QStringLiteral("Validation failed"));
  // After a non-number, the field is reset to the stored text so the form matches the
  // configuration.
  field = Item(key);
}

void CommonCollectorSettingsCtlModel::PrepareBrowser(OutputFolder which, CommonCollectorFileBrowserModel& browser) const {
  browser.Init();
  browser.caption = which == OutputFolder::Live ? QStringLiteral("Select the Live Data Directory")
                                                : QStringLiteral("Select the Historical Data Directory");
  browser.SetFileType(QStringLiteral("*.*"));
  browser.SetFileType(QStringLiteral("*.xml"));
  browser.OldFolder = which == OutputFolder::Live ? txtOutput : txtHistoricalOutput;
}

void CommonCollectorSettingsCtlModel::TakeBrowserResult(OutputFolder which,
                                                        const CommonCollectorFileBrowserModel& browser) {
  // A cancelled or otherwise closed browser leaves the field untouched.
  if (browser.response() != CommonCollectorFileBrowserModel::kSave) return;
  (which == OutputFolder::Live ? txtOutput : txtHistoricalOutput) = browser.NewFolder();
}

}  // namespace qor
