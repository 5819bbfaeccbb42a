#pragma once
// What the collector settings models work with, built by each program from its own objects: the
// main configuration store, the message box handler, the path checks (which also carry the logger
// and the program's activity line), the program folder and the product number that names the
// program's datalog connections ("52904" in the collector, "30871" in the importer).
#include <QString>

namespace qor {

class CommonCollectorUtilities;
class QorConfiguration;
class QorLoggerTXT;
class QormsgBoxHandler;

struct CollectorSettingsContext {
  QorConfiguration& config;
  QormsgBoxHandler& msgBox;
  const CommonCollectorUtilities& utilities;
  QString programFolder;
  QString productName;
  // The logger the collector's log level applies to at once: the collector's own logger; null in
  // the importer, whose log follows the importer's level (the collector reads its level at start).
  QorLoggerTXT* collectorLogger = nullptr;
};

}  // namespace qor
