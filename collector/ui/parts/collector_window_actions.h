#pragma once
// The actions the tray and the view window share, each opened over the window that asks:
//   OpenCollectorConfiguration  the configuration dialog CustomCollectorConfig (modal); with a
//                               save action ("Save Settings", the view window) or without (the
//                               tray's proxy dialog, which saves itself)
//   OpenSourceTagList           "Output Source Tags": the source tag list dialog over the reader
//   ShowCollectorAbout          the about box
//   HistoricalImport            "Historical Import": the dialog, then the run with its progress
//                               shown in the window's panel and Cancel between tags
// A window that runs a historical import tells it through HistoricalImport's arguments: what
// happens just before the run (the tray window enters MANUAL) and whether a stop was asked.
#include <QString>
#include <functional>
#include <optional>

#include "collector/source/collector_run.h"

class QWidget;

namespace qor {

struct CollectorWindowContext;
class RunProgressPanel;

void OpenCollectorConfiguration(CollectorWindowContext& context, const QString& caption, bool withSave,
                                QWidget* parent);
void OpenSourceTagList(CollectorWindowContext& context, QWidget* parent);
void ShowCollectorAbout(CollectorWindowContext& context, QWidget* parent);

struct HistoricalImportHooks {
  std::function<void()> beforeRun;
  // Asked between tags besides the panel's Cancel (the window is closing).
  std::function<bool()> stopRequested;
};
// The dialog's caption is OPTIONS\INSTANCE_TRAYAPP_NAME + " - Historical Import". Answers the
// run's result; nothing when the dialog was closed or the dates were refused.
std::optional<CollectorRunResult> HistoricalImport(CollectorWindowContext& context, RunProgressPanel& panel,
                                                   const HistoricalImportHooks& hooks, QWidget* parent);

}  // namespace qor
