#pragma once
// What the importer's two service windows read from the configuration when they open:
// the service's name (OPTIONS\INSTANCE_SERVICE_NAME), how often the status window refreshes the
// status (OPTIONS\REFRESH_STATUS_SECONDS limited to 1..99; a value that is not a number: 99), and
// how often and how much of the service's log the activity window reads (OPTIONS\REFRESH_LOG_SECONDS
// and OPTIONS\REFRESH_LOGSIZE as whole numbers without limits; a value that is not a number: the
// declared default, 2 seconds and 4096 bytes). 0 seconds or fewer means no automatic refresh; a
// size of 0 or less reads nothing.
#include <QString>
#include <cstdint>

namespace qor {

class QorConfiguration;

struct ServiceWindowSettings {
  QString serviceName;
  int32_t statusRefreshSeconds = 99;
  int32_t logRefreshSeconds = 2;
  int32_t logRefreshBytes = 4096;

  static ServiceWindowSettings Read(const QorConfiguration& config);
  // The status refresh of a stored text: 1..99, 99 when it is not a number.
  static int32_t StatusRefreshSecondsOf(const QString& stored);
};

// The help topics and captions of the two windows.
namespace ServiceWindows {
inline constexpr const char* kControlCaption = "NT Service Status And Control";
inline constexpr const char* kControlHelpTopic = "12047";
inline constexpr const char* kActivityHelpTopic = "12049";
// "NT Service Activity View for '<service>'"
QString ActivityCaption(const QString& serviceName);
}  // namespace ServiceWindows

}  // namespace qor
