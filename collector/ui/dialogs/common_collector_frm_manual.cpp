/*
 * Builds the historical import dialog as a view over its model: Form_Load fills startText and
 * endText, and the two date fields start from them. Run copies the fields back, calls btnRun_Click
 * and shows the model's corrected dates before accepting. Each date field has a calendar button
 * whose popup menu holds a QCalendarWidget, and picking a day keeps the field's time of day.
 * Close, Escape and the window's close box all go through the reject override, which tells the
 * model first.
 */
#include "collector/ui/dialogs/common_collector_frm_manual.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "collector/ui/parts/collector_icons.h"

namespace qor {

CommonCollectorFrmManual::CommonCollectorFrmManual(CommonCollectorFrmManualModel& model, const QString& caption,
                                                   QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("CommonCollectorFrmManual"));
  setWindowTitle(caption);
  // Must come before the fields are built, as they take their first text from startText and
  // endText.
  model_.Form_Load();

  auto* intro = new QLabel(
      QStringLiteral("Collects the hours from the start date up to the end date again from the datalog and writes "
                     "them into the historical folder."),
      this);
  intro->setObjectName(QStringLiteral("lblIntro"));
  intro->setWordWrap(true);
  start_ = new QLineEdit(model_.startText, this);
  start_->setObjectName(QStringLiteral("txtStartDate"));
  end_ = new QLineEdit(model_.endText, this);
  end_->setObjectName(QStringLiteral("txtEndDate"));
  for (QLineEdit* field : {start_, end_}) {
    // Wide enough for a full date and time sample plus room for the frame.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 24);
    field->setToolTip(QStringLiteral("mm/dd/yyyy hh:nn:ss (local time)"));
  }
  auto* hint = new QLabel(QStringLiteral("Dates in local time, as mm/dd/yyyy hh:nn:ss."), this);
  hint->setObjectName(QStringLiteral("lblDateHint"));
  QPalette muted = hint->palette();
  muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
  hint->setPalette(muted);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->addWidget(new QLabel(QStringLiteral("Start Date:"), this), 0, 0);
  grid->addWidget(start_, 0, 1);
  grid->addWidget(CalendarButton(QStringLiteral("btnStartCalendar"), start_), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("End Date:"), this), 1, 0);
  grid->addWidget(end_, 1, 1);
  grid->addWidget(CalendarButton(QStringLiteral("btnEndCalendar"), end_), 1, 2);
  grid->addWidget(hint, 2, 1, 1, 2);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* run = buttons->addButton(QStringLiteral("Run"), QDialogButtonBox::AcceptRole);
  run->setObjectName(QStringLiteral("btnRun"));
  run->setIcon(CollectorButtonIcon(QStringLiteral("run"), this));
  run->setDefault(true);
  QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setIcon(CollectorButtonIcon(QStringLiteral("close"), this));
  // The texts must reach the model before btnRun_Click. Afterwards a date the model parsed is
  // shown in historical form, and a text it could not parse is shown as the model holds it.
  connect(run, &QPushButton::clicked, this, [this] {
    model_.startText = start_->text();
    model_.endText = end_->text();
    model_.btnRun_Click();
    start_->setText(model_.StartDate() ? HistoricalDateText(*model_.StartDate()) : model_.startText);
    end_->setText(model_.EndDate() ? HistoricalDateText(*model_.EndDate()) : model_.endText);
    // Accepts in every case; the caller reads the outcome from response(), which the model keeps.
    accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(10);
  layout->addWidget(intro);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addWidget(buttons);
  setMinimumWidth(440);
}

// Also reached from the Close button, since its connection to QDialog::reject calls the virtual
// override.
void CommonCollectorFrmManual::reject() {
  model_.btnClose_Click();
  QDialog::reject();
}

QToolButton* CommonCollectorFrmManual::CalendarButton(const QString& name, QLineEdit* field) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(QStringLiteral("..."));
  button->setToolTip(QStringLiteral("Pick the day from a calendar"));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  auto* calendar = new QCalendarWidget(menu);
  calendar->setGridVisible(true);
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(calendar);
  menu->addAction(action);
  button->setMenu(menu);
  // Each time the popup opens, the calendar moves to the day in the field if that text parses;
  // otherwise it keeps its last selection.
  connect(menu, &QMenu::aboutToShow, calendar, [calendar, field] {
    if (const auto date = HistoricalDateOfText(field->text())) {
      calendar->setSelectedDate(QDate(date->year(), date->month(), date->day()));
    }
  });
  connect(calendar, &QCalendarWidget::clicked, this, [field, menu](const QDate& day) {
    const auto typed = HistoricalDateOfText(field->text());
    // Keeps the typed time of day: with 13:30:00 in the field, clicking a day gives that day at
    // second 48600, 13:30:00. A field that does not parse gives midnight.
    const int secondOfDay = typed ? typed->secondOfDay() : 0;
    field->setText(HistoricalDateText(DateTime::of(day.year(), day.month(), day.day()).addSeconds(secondOfDay)));
    menu->close();
  });
  return button;
}

}  // namespace qor
