/*
 * Turns the program's import seams into real windows. Each adapter builds a model and a window
 * over it for one call, blocks in exec(), and then reads the outcome back from the model or the
 * window: nullopt or a cancelled flag when the user cancelled, the chosen value otherwise.
 * Adapters holds one adapter per seam plus the TimeUtils that the date-range adapter uses. The
 * constructor points the program's seams at these objects, and the destructor clears them before
 * the adapters are freed.
 */
#include "importer/ui/import_dialogs/import_dialog_seams.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "foundation/time/time_utils.h"
#include "importer/core/common_var_gatherer.h"
#include "importer/core/daterange/common_ui_date_picker_model.h"
#include "importer/core/daterange/common_ui_date_picker_utc_model.h"
#include "importer/core/daterange/date_picker_host.h"
#include "importer/core/login/common_ui_super_user_login_model.h"
#include "importer/core/picker/common_pick_variable_model.h"
#include "importer/core/picker/variable_details.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/import_dialogs/common_pick_variable.h"
#include "importer/ui/import_dialogs/common_ui_connect_progress.h"
#include "importer/ui/import_dialogs/common_ui_date_picker.h"
#include "importer/ui/import_dialogs/common_ui_date_picker_utc.h"
#include "importer/ui/import_dialogs/common_ui_super_user_login.h"

namespace qor {
namespace {

// Help goes to the program as the topic number in decimal text, so topic 12 asks for "12". The
// lambda holds the program by reference and relies on it outliving every window.
std::function<void(int)> HelpOf(ImporterProgram& program) {
  return [&program](int topic) { program.ShowHelpTopic(QString::number(topic)); };
}

class DateRangeDialogs final : public DateRangeChooser {
 public:
  DateRangeDialogs(ImporterProgram& program, QWidget* owner, TimeUtils& time)
      : program_(program), owner_(owner), time_(time) {}

  std::optional<DateRange> ChooseLocal(const CommonVarGatherer&) override {
    // The local window starts from the program's clock; the range is read from the model only when
    // the user did not cancel.
    CommonUIDatePickerModel model(program_.clock());
    CommonUIDatePicker window(model, HelpOf(program_), owner_);
    window.exec();
    if (model.WasCancelled()) return std::nullopt;
    return model.range();
  }

  std::optional<DateRange> ChooseUtc(int32_t collectorTimeZoneId, double collectorOffset,
                                     double interfaceOffset) override {
    // The host access is a local whose address the model keeps, so both live only for this one
    // call.
    HostDatePickerAccess host(program_.hostContext(false), program_.openConnectionContext(false));
    CommonUIDatePickerUTCModel model(time_, &host);
    // The collector's zone and both offsets are set before the window is built, so the window
    // opens on an initialised model.
    model.Init(collectorTimeZoneId, collectorOffset, interfaceOffset);
    CommonUIDatePickerUTC window(model, HelpOf(program_), owner_);
    window.exec();
    if (model.WasCancelled()) return std::nullopt;
    return model.interactiveRange();
  }

 private:
  ImporterProgram& program_;
  QPointer<QWidget> owner_;
  TimeUtils& time_;
};

class VariablePickerDialog final : public VariablePicker {
 public:
  VariablePickerDialog(ImporterProgram& program, QWidget* owner) : program_(program), owner_(owner) {}

  Result Pick(const CommonVarGatherer& gathered) override {
    HostVariableDetails details(program_.hostContext(false));
    CommonPickVariableModel model(&details);
    CommonPickVariable window(model, HelpOf(program_), owner_);
    // The list is loaded from the gathered variables before exec, so the user starts from the
    // current choice.
    window.PreLoadVariables(gathered);
    window.exec();
    Result result;
    result.cancelled = model.WasCancelled();
    // When the pick is cancelled, gatherer stays at its default in Result.
    if (!result.cancelled) result.gatherer = model.resultVarGatherer();
    return result;
  }

 private:
  ImporterProgram& program_;
  QPointer<QWidget> owner_;
};

class SuperUserLoginDialog final : public SuperUserLogin {
 public:
  SuperUserLoginDialog(ImporterProgram& program, QWidget* owner) : program_(program), owner_(owner) {}

  std::optional<QString> Login(db::Connection& rootConnection) override {
    QorLoggerTXT& log = program_.log();
    CommonUISuperUserLoginModel model(program_.msgBox(),
                                      [&log](const QString& line, int level) { log.WriteLog(line, level); });
    CommonUISuperUserLogin window(model, HelpOf(program_), owner_);
    window.setCon(&rootConnection);
    window.exec();
    // Unlike the other adapters, the outcome here is read from the window rather than from its
    // model.
    if (window.CancelPressed()) return std::nullopt;
    return window.userName();
  }

 private:
  ImporterProgram& program_;
  QPointer<QWidget> owner_;
};

class ConnectProgressWindow final : public ConnectProgress {
 public:
  explicit ConnectProgressWindow(QWidget* owner) : owner_(owner) {}
  // window_ is a QPointer, so if the owner already deleted its child window, the pointer is null
  // and this delete does nothing.
  ~ConnectProgressWindow() override { delete window_; }

  void showModeless() override {
    Window()->setModal(false);
    window_->show();
    window_->raise();
    // Painted before the connection attempt blocks the thread.
    QApplication::processEvents();
  }
  // Modal and modeless showings share the one window that Window() creates lazily.
  void runModal(const std::function<void()>& work) override { Window()->RunModal(work); }
  void hide() override {
    // Hiding before any showing does nothing, since no window exists yet.
    if (window_) window_->hide();
  }

 private:
  CommonUIConnectProgress* Window() {
    if (!window_) window_ = new CommonUIConnectProgress(owner_);
    return window_;
  }

  QPointer<QWidget> owner_;
  QPointer<CommonUIConnectProgress> window_;
};

}  // namespace

// time is declared before dateRange, which keeps a reference to it, so it is built first and
// destroyed last.
struct ImportDialogSeams::Adapters {
  Adapters(ImporterProgram& program, QWidget* owner)
      : time(program.clock(), &program.log()),
        dateRange(program, owner, time),
        picker(program, owner),
        login(program, owner),
        progress(owner) {}

  // The server offset the UTC window measures lasts as long as the windows do.
  TimeUtils time;
  DateRangeDialogs dateRange;
  VariablePickerDialog picker;
  SuperUserLoginDialog login;
  ConnectProgressWindow progress;
};

ImportDialogSeams::ImportDialogSeams(ImporterProgram& program, QWidget* owner)
    : program_(program), adapters_(std::make_unique<Adapters>(program, owner)) {
  ImportSeams& seams = program_.seams();
  seams.dateRange = &adapters_->dateRange;
  seams.variablePicker = &adapters_->picker;
  seams.superUserLogin = &adapters_->login;
  seams.connectProgress = &adapters_->progress;
}

ImportDialogSeams::~ImportDialogSeams() {
  ImportSeams& seams = program_.seams();
  seams.dateRange = nullptr;
  seams.variablePicker = nullptr;
  seams.superUserLogin = nullptr;
  seams.connectProgress = nullptr;
}

}  // namespace qor
