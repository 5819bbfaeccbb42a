#pragma once
// What the collector's windows write and read besides their controls: the product lines both
// windows start their activity list with, the lines of the service view window, the about box's
// lines, the window captions and the refresh settings of the service windows.
#include <QString>
#include <QList>
#include <QStringList>
#include <cstdint>

#include "collector/source/collector_run.h"

namespace qor {

class QorConfiguration;

namespace CollectorWindowTexts {

// "Product: ...", "Version: 1.0.1", "Build: 10 (Application)  ", "Identifier: 52904".
QStringList ProductLines();
// The view window's explanation, after the product lines; startAsService is the proxy's
// OPTIONS\START_AS_SERVICE (compared exactly with "YES").
QStringList NtViewModeLines(const QString& startAsService);
// The about box's grid: version, comments text, "10 (Application)  ", product name.
QStringList AboutLines();
// The legal notice and the two addresses the about box links to (the vendor's site and its
// support area); the installation's own placeholders.
QString LegalNotice();
struct AboutLink {
  QString caption;  // the address as shown
  QString url;
};
QList<AboutLink> AboutLinks();

// Captions from the proxy's instance names.
QString TrayCaption(const QString& trayAppName);          // + " - Interactive Mode"
QString ViewCaption(const QString& serviceName);          // + " - NTSERVICE VIEW MODE"
QString ControlCaption(const QString& serviceName);       // + " - NT Service Status and Control"
QString ActivityCaption(const QString& serviceName);      // + " - NT Service Activity View"
QString ServiceConfigCaption(const QString& serviceName); // + " - Configuration"
QString TrayConfigCaption(const QString& trayAppName);    // + " - Configuration"
QString ProxyCaption(const QString& trayAppName);         // + " - Proxy Settings"
QString HistoricalCaption(const QString& trayAppName);    // + " - Historical Import"

// What the window's activity list says after a run it started ("Historical import"): how many
// hours were written and, when the run stopped early, why and which hour was not written.
QString RunOutcomeLine(const QString& caption, const CollectorRunResult& result);

}  // namespace CollectorWindowTexts

// How often the service windows refresh, from the main configuration.
struct CollectorServiceWindowSettings {
  static constexpr int32_t kDefaultLogSeconds = 2;
  static constexpr int32_t kDefaultLogSize = 4096;

  int32_t statusSeconds = 99;  // COLLECTOR_OPTIONS\REFRESH_STATUS_SECONDS: 1..99, not a number: 99
  int32_t logSeconds = kDefaultLogSeconds;  // COLLECTOR_OPTIONS\REFRESH_LOG_SECONDS
  int32_t logSize = kDefaultLogSize;        // COLLECTOR_OPTIONS\REFRESH_LOGSIZE (bytes)

  // The log settings: a whole number above 0, else the default (a refresh every 0 seconds or a
  // view of 0 bytes would show nothing).
  static CollectorServiceWindowSettings read(const QorConfiguration& config);
  static int32_t StatusSecondsOf(const QString& text);
  static int32_t PositiveOr(const QString& text, int32_t fallback);
};

}  // namespace qor
