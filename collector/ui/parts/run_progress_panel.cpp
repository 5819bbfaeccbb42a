/*
 * Builds a hidden strip holding a caption, two progress bars and a Cancel button. Start resets and
 * shows it, and Show updates it from each progress report. RequestCancel latches a one-way flag
 * that the run polls through cancelRequested, and Finish hides the strip again. The button only
 * sets the flag and emits cancelClicked; stopping is up to the run that reads it.
 */
#include "collector/ui/parts/run_progress_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "collector/ui/parts/collector_icons.h"

namespace qor {

RunProgressPanel::RunProgressPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlRunProgress"));
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("lblRunProgress"));
  label_->setTextFormat(Qt::PlainText);
  label_->setMinimumWidth(200);
  hours_ = new QProgressBar(this);
  hours_->setObjectName(QStringLiteral("prgRunHours"));
  hours_->setFormat(QStringLiteral("Hour %v of %m"));
  tags_ = new QProgressBar(this);
  tags_->setObjectName(QStringLiteral("prgRunTags"));
  tags_->setFormat(QStringLiteral("Tag %v of %m"));
  cancel_ = new QPushButton(CollectorButtonIcon(QStringLiteral("cancel"), this), QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("btnCancelRun"));
  cancel_->setToolTip(QStringLiteral("Stops the run at the next tag; the hour in progress is not written"));
  // The flag is set before the signal, so any slot reading cancelRequested already sees true.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    RequestCancel();
    emit cancelClicked();
  });

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 2, 8, 4);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  grid->addWidget(rule, 0, 0, 1, 3);
  grid->addWidget(label_, 1, 0, 1, 2);
  grid->addWidget(hours_, 2, 0);
  grid->addWidget(tags_, 2, 1);
  grid->addWidget(cancel_, 1, 2, 2, 1, Qt::AlignVCenter);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  hide();
}

void RunProgressPanel::Start(const QString& caption, bool cancellable) {
  caption_ = caption;
  cancelRequested_ = false;
  label_->setText(caption + QStringLiteral(" ..."));
  // A 0..1 range at 0 shows empty bars until the first report brings real counts.
  hours_->setRange(0, 1);
  hours_->setValue(0);
  tags_->setRange(0, 1);
  tags_->setValue(0);
  cancel_->setText(QStringLiteral("Cancel"));
  cancel_->setEnabled(cancellable);
  cancel_->setVisible(cancellable);
  show();
}

void RunProgressPanel::Show(const CollectorRunProgress& progress) {
  // A report arriving without Start (a scheduled run) shows the panel without Cancel; after Finish
  // the caption is empty, so "Collector run" is used.
  if (!isVisible()) Start(caption_.isEmpty() ? QStringLiteral("Collector run") : caption_, false);
  // The SQL-style text is cut to its first 13 characters, the date and hour, and ":00" is appended
  // to show the whole hour.
  label_->setText(QStringLiteral("%1: hour %2 UTC, tag %3")
                      .arg(caption_, progress.hourUtc.toText(DateFormat::Sql).left(13) + QStringLiteral(":00"),
                           progress.tagKey));
  // Zero counts are raised to a maximum of 1, since a 0..0 range makes QProgressBar show a busy
  // indicator instead of a bar.
  hours_->setRange(0, std::max(progress.hourCount, 1));
  hours_->setValue(progress.hourIndex);
  tags_->setRange(0, std::max(progress.tagCount, 1));
  tags_->setValue(progress.tagIndex);
}

void RunProgressPanel::RequestCancel() {
  // Later requests do nothing, so the button changes once per run; only Start clears the flag.
  if (cancelRequested_) return;
  cancelRequested_ = true;
  cancel_->setText(QStringLiteral("Cancelling..."));
  cancel_->setEnabled(false);
}

void RunProgressPanel::Finish() {
  caption_.clear();
  hide();
}

}  // namespace qor
