/*
 * Builds the fixed texts of the collector's windows, the captions made from the proxy's instance
 * names, and the one-line summary of a window-started run. It also reads the refresh settings of
 * the service windows from the configuration. Each setting that is unreadable or out of range
 * falls back to its default on its own, without touching the others.
 */
#include "collector/windows/collector_window_texts.h"

#include <limits>

#include "common/collector_config_keys.h"
#include "common/collector_settings/settings_numbers.h"
#include "common/program_identity.h"
#include "foundation/config/qor_configuration.h"

namespace qor {
namespace CollectorWindowTexts {

QStringList ProductLines() {
  using namespace CollectorIdentity;
  // The build line ends in "(Application)" followed by two spaces, the same text AboutLines uses.
  return {QStringLiteral("Product: ") + QLatin1String(kDescription), QStringLiteral("Version: ") + VersionText(),
          QStringLiteral("Build: ") + QLatin1String(kBuildNumber) + QStringLiteral(" (Application)  "),
          QStringLiteral("Identifier: ") + QLatin1String(kProductNumber)};
}

QStringList NtViewModeLines(const QString& startAsService) {
  QStringList lines{QStringLiteral("You are running in NT SERVICE VIEW/CONTROL/CONFIGURE mode.")};
  // The comparison is exact, so "yes" or " YES" gives the second explanation.
  lines << (startAsService == QLatin1String("YES")
                ? QStringLiteral("You are in this mode because you configured the collector to run in NT SERVICE mode.")
                : QStringLiteral("You are in this mode because the collector is running as an NT Service."));
  lines << QStringLiteral(
               "To run the program as a Windows Tray Application, click on NT Control, stop the service and click the "
               "'Restart App' button.")
        << QStringLiteral("You can start and stop the collector service by clicking on NT Control.")
        << QStringLiteral("You can view the NT Service activity log by clicking on Activity Log.")
        << QStringLiteral("To configure the collector click on the Configure button.");
  return lines;
}

QStringList AboutLines() {
  using namespace CollectorIdentity;
  return {VersionText(), QLatin1String(kDescription), QLatin1String(kBuildNumber) + QStringLiteral(" (Application)  "),
          QLatin1String(kProductNumber)};
}

QString LegalNotice() { return QStringLiteral("Copyright (C) Zintra Vendor. All rights reserved."); }

QList<AboutLink> AboutLinks() {
  return {{QStringLiteral("www.zintra-vendor.example"), QStringLiteral("https://www.zintra-vendor.example/")},
          {QStringLiteral("www.zintra-vendor.example/support"), QStringLiteral("https://www.zintra-vendor.example/support")}};
}

QString TrayCaption(const QString& trayAppName) { return trayAppName + QStringLiteral(" - Interactive Mode"); }
QString ViewCaption(const QString& serviceName) { return serviceName + QStringLiteral(" - NTSERVICE VIEW MODE"); }
QString ControlCaption(const QString& serviceName) {
  return serviceName + QStringLiteral(" - NT Service Status and Control");
}
QString ActivityCaption(const QString& serviceName) { return serviceName + QStringLiteral(" - NT Service Activity View"); }
QString ServiceConfigCaption(const QString& serviceName) { return serviceName + QStringLiteral(" - Configuration"); }
QString TrayConfigCaption(const QString& trayAppName) { return trayAppName + QStringLiteral(" - Configuration"); }
QString ProxyCaption(const QString& trayAppName) { return trayAppName + QStringLiteral(" - Proxy Settings"); }
QString HistoricalCaption(const QString& trayAppName) { return trayAppName + QStringLiteral(" - Historical Import"); }

namespace {

QString StopReason(CollectorRunStatus status) {
  switch (status) {
    case CollectorRunStatus::Completed: return QStringLiteral("completed");
    case CollectorRunStatus::Refused: return QStringLiteral("refused by the settings");
    case CollectorRunStatus::SourceUnavailable: return QStringLiteral("datalog unavailable");
    case CollectorRunStatus::QueryFailed: return QStringLiteral("datalog query failed");
    case CollectorRunStatus::WriteFailed: return QStringLiteral("data file not written");
    case CollectorRunStatus::Cancelled: return QStringLiteral("cancelled");
    case CollectorRunStatus::Busy: return QStringLiteral("another run was in progress");
  }
  // Reached only for a status outside the listed cases; the outcome line then shows empty
  // parentheses.
  return QString();
}

}  // namespace

QString RunOutcomeLine(const QString& caption, const CollectorRunResult& result) {
  // For example, 5 hours written of a 24-hour range gives "5 of 24 hours written".
  const QString written = QStringLiteral("%1 of %2 hours written").arg(result.hoursWritten).arg(result.hoursInRange);
  // For example: "Historical import completed: 24 of 24 hours written."
  if (result.completed()) return caption + QStringLiteral(" completed: ") + written + u'.';
  // For example: "Historical import stopped (cancelled): 5 of 24 hours written; the hour <stamp>
  // was not written. <failure>." The hour and failure parts appear only when present.
  QString line = caption + QStringLiteral(" stopped (") + StopReason(result.status) +
                 QStringLiteral("): ") + written;
  if (result.stoppedAtUtc) {
    line += QStringLiteral("; the hour ") + result.stoppedAtUtc->toText(DateFormat::UtcStamp) +
            QStringLiteral(" was not written");
  }
  if (!result.failure.isEmpty()) line += QStringLiteral(". ") + result.failure;
  return line + u'.';
}

}  // namespace CollectorWindowTexts

int32_t CollectorServiceWindowSettings::StatusSecondsOf(const QString& text) {
  // ClampedWholeNumber holds the number within 1..99; text it cannot read as a whole number gives
  // 99, the slowest refresh.
  return ClampedWholeNumber(text, 1, 99).value_or(99);
}

int32_t CollectorServiceWindowSettings::PositiveOr(const QString& text, int32_t fallback) {
  // The range starts at 0, so "0" parses but fails the check below and gets the fallback; for
  // example, a log refresh of "0" becomes 2 seconds.
  const auto number = ClampedWholeNumber(text, 0, std::numeric_limits<int32_t>::max());
  return number && *number >= 1 ? *number : fallback;
}

CollectorServiceWindowSettings CollectorServiceWindowSettings::read(const QorConfiguration& config) {
  CollectorServiceWindowSettings s;
  // Each key is read on its own, so one bad value leaves the others as configured.
  s.statusSeconds = StatusSecondsOf(config.item(QLatin1String(CollectorKeys::kRefreshStatusSeconds)));
  s.logSeconds = PositiveOr(config.item(QLatin1String(CollectorKeys::kRefreshLogSeconds)), kDefaultLogSeconds);
  s.logSize = PositiveOr(config.item(QLatin1String(CollectorKeys::kRefreshLogSize)), kDefaultLogSize);
  return s;
}

}  // namespace qor
