/*
 * Implements the dialogs the tray and view windows share, each built on the stack from the program
 * object in the window context and run modally. Callbacks into the program (save, help, writing
 * source tags) are lambdas holding references, used only while the dialog runs. HistoricalImport
 * runs its date dialog first, then runs the import on the calling thread. During the import it
 * feeds progress to the panel, polls the panel's Cancel and the window's stop hook between tags,
 * and logs the outcome.
 */
#include "collector/ui/parts/collector_window_actions.h"

#include "collector/program/collector_program.h"
#include "collector/service/collector_run_source.h"
#include "collector/service/historical_import.h"
#include "collector/ui/dialogs/common_collector_frm_manual.h"
#include "collector/ui/dialogs/common_collector_help_about.h"
#include "collector/ui/dialogs/common_collector_save_source_tags.h"
#include "collector/ui/parts/collector_window_context.h"
#include "collector/ui/parts/run_progress_panel.h"
#include "collector/windows/collector_window_texts.h"
#include "common/collector_config_keys.h"
#include "common/collector_settings/collector_settings_context.h"
#include "common/program_identity.h"
#include "common/ui/custom_collector_config.h"
#include "foundation/host/common_collector_utilities.h"

namespace qor {

void OpenCollectorConfiguration(CollectorWindowContext& context, const QString& caption, bool withSave,
                                QWidget* parent) {
  CollectorProgram& program = context.program;
  const CommonCollectorUtilities utilities(&program.log(), program.core().activity().line(), program.programFolder());
  CollectorSettingsContext settings{program.config(), program.core().msgBox(), utilities, program.programFolder(),
                                    QString::fromLatin1(CollectorIdentity::kProductNumber), &program.log()};
  CustomCollectorConfigModel::SaveAction save;
  // Left empty without withSave, so the dialog gets no save action; the program is captured by
  // reference and outlives the modal dialog.
  if (withSave) save = [&program] { return program.SaveConfiguration(); };
  CustomCollectorConfig dialog(settings, caption, [&program](const QString& topic) { program.ShowHelpTopic(topic); },
                               save, parent);
  dialog.exec();
}

void OpenSourceTagList(CollectorWindowContext& context, QWidget* parent) {
  CollectorProgram& program = context.program;
  CustomCollectorSourceReader* reader = program.reader();
  CommonCollectorSaveSourceTagsModel model(program.core().msgBox(), program.programFolder(),
                                           [reader](const QString& folder, const QString& fileName) {
                                             // A null reader answers false, so the dialog sees a
                                             // failed write instead of a call through null.
                                             return reader && reader->SaveSourceTagsToXML(folder, fileName);
                                           });
  CommonCollectorSaveSourceTags dialog(model, program.core().msgBox(), parent);
  dialog.exec();
}

void ShowCollectorAbout(CollectorWindowContext& context, QWidget* parent) {
  CommonCollectorHelpAbout about(context.openUrl, parent);
  about.exec();
}

std::optional<CollectorRunResult> HistoricalImport(CollectorWindowContext& context, RunProgressPanel& panel,
                                                   const HistoricalImportHooks& hooks, QWidget* parent) {
  CollectorProgram& program = context.program;
  const ActivityLine activity = program.core().activity().line();
  CommonCollectorFrmManualModel model(program.clock(), activity);
  {
    const QString caption = CollectorWindowTexts::HistoricalCaption(
        program.proxy().item(QLatin1String(CollectorKeys::kProxyInstanceTrayAppName)));
    CommonCollectorFrmManual dialog(model, caption, parent);
    dialog.exec();
  }
  // Any answer but Run (dialog closed, dates refused) ends here, before beforeRun or the panel are
  // touched.
  if (model.response() != CommonCollectorFrmManualModel::kRunResponse) return std::nullopt;

  const QString caption = QStringLiteral("Historical import");
  CollectorRunObserver observer;
  observer.progress = [&panel](const CollectorRunProgress& progress) { panel.Show(progress); };
  // Either the panel's Cancel or the window's stop hook ends the run; an empty hook counts as no
  // stop asked.
  observer.cancelRequested = [&panel, &hooks] {
    return panel.cancelRequested() || (hooks.stopRequested && hooks.stopRequested());
  };
  panel.Start(caption, true);
  std::optional<CollectorRunResult> result =
      RunHistoricalImport(context.source, activity, model.StartDate(), model.EndDate(), hooks.beforeRun, observer);
  // Finish runs even when the run returns nothing, hiding the panel; an exception from the run
  // skips it and passes to the caller.
  panel.Finish();
  // Only a returned result is logged, at level 0, with the same caption the panel showed.
  if (result) program.LogActivity(CollectorWindowTexts::RunOutcomeLine(caption, *result), 0);
  return result;
}

}  // namespace qor
