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
  return {QStringLiteral("Product: ") + QLatin1String(kDescription), QStringLiteral("Version: ") + VersionText(),
          QStringLiteral("Build: ") + QLatin1String(kBuildNumber) + QStringLiteral(" (Application)  "),
          QStringLiteral("Identifier: ") + QLatin1String(kProductNumber)};
}

QStringList NtViewModeLines(const QString& startAsService) {
  QStringList lines{QStringLiteral("You are running in NT SERVICE VIEW/CONTROL/CONFIGURE mode.")};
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

}  // namespace CollectorWindowTexts

int32_t CollectorServiceWindowSettings::StatusSecondsOf(const QString& text) {
  return ClampedWholeNumber(text, 1, 99).value_or(99);
}

int32_t CollectorServiceWindowSettings::PositiveOr(const QString& text, int32_t fallback) {
  const auto number = ClampedWholeNumber(text, 0, std::numeric_limits<int32_t>::max());
  return number && *number >= 1 ? *number : fallback;
}

CollectorServiceWindowSettings CollectorServiceWindowSettings::read(const QorConfiguration& config) {
  CollectorServiceWindowSettings s;
  s.statusSeconds = StatusSecondsOf(config.item(QLatin1String(CollectorKeys::kRefreshStatusSeconds)));
  s.logSeconds = PositiveOr(config.item(QLatin1String(CollectorKeys::kRefreshLogSeconds)), kDefaultLogSeconds);
  s.logSize = PositiveOr(config.item(QLatin1String(CollectorKeys::kRefreshLogSize)), kDefaultLogSize);
  return s;
}

}  // namespace qor
