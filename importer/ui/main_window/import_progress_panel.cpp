/*
 * Builds and updates the import progress strip. The constructor lays out a caption label, a bar
 * over the variables, a bar over the time slots and a Cancel button whose click is re-emitted as
 * cancelClicked. Start resets everything for a new import and stores the caption that prefixes
 * each later label text. Show maps each ImportProgress onto the label and both bars.
 * ShowCancelling disables the button until the next Start enables it again.
 */
#include "importer/ui/main_window/import_progress_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "common/ui/icon_manager.h"

namespace qor {
namespace {

// Bars count in int; a variable of more slots than that is shown in proportion.
int BarValue(int64_t value, int64_t total) {
  constexpr int64_t kMax = 1000000;
  // Totals up to kMax are shown as they are; larger ones are scaled. For example, value 3,000,000
  // of total 4,000,000 shows as 750,000 of a maximum of 1,000,000. The product fits easily in
  // int64_t.
  if (total <= kMax) return static_cast<int>(value);
  return static_cast<int>(value * kMax / total);
}

// Caps the maximum at the same 1,000,000 that BarValue scales to, so value and maximum stay in
// proportion.
int BarMaximum(int64_t total) { return static_cast<int>(std::min<int64_t>(total, 1000000)); }

}  // namespace

ImportProgressPanel::ImportProgressPanel(const IconManager& icons, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlImportProgress"));
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("lblImportProgress"));
  label_->setTextFormat(Qt::PlainText);
  // A long variable name must not widen the window.
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label_->setMinimumWidth(100);

  variables_ = new QProgressBar(this);
  variables_->setObjectName(QStringLiteral("prgImportVariables"));
  variables_->setFormat(QStringLiteral("Variable %v of %m"));
  variables_->setTextVisible(true);
  slots_ = new QProgressBar(this);
  slots_->setObjectName(QStringLiteral("prgImportSlots"));
  slots_->setFormat(QStringLiteral("Slot %v of %m"));
  slots_->setTextVisible(true);

  cancel_ = new QPushButton(icons.icon(QStringLiteral("cancel")), QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("btnCancelImport"));
  cancel_->setToolTip(QStringLiteral("Stops the import at the next time slot; values already written are kept"));
  connect(cancel_, &QPushButton::clicked, this, &ImportProgressPanel::cancelClicked);

  auto* variablesLabel = new QLabel(QStringLiteral("Variables:"), this);
  auto* slotsLabel = new QLabel(QStringLiteral("Time slots:"), this);
  // A rule sets the strip apart from the activity list above it.
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 0, 8, 4);
  layout->setHorizontalSpacing(8);
  layout->setVerticalSpacing(3);
  layout->addWidget(rule, 0, 0, 1, 3);
  layout->addWidget(label_, 1, 0, 1, 3);
  layout->addWidget(variablesLabel, 2, 0);
  layout->addWidget(variables_, 2, 1);
  layout->addWidget(slotsLabel, 3, 0);
  layout->addWidget(slots_, 3, 1);
  layout->addWidget(cancel_, 2, 2, 2, 1, Qt::AlignVCenter);
  layout->setColumnStretch(1, 1);
}

void ImportProgressPanel::Start(const QString& caption) {
  caption_ = caption;
  label_->setText(caption + QStringLiteral(": reading the variables linked to the collector ..."));
  // A range of 0..1 with value 0 shows an empty bar. A 0..0 range would make QProgressBar show its
  // busy indicator instead.
  variables_->setRange(0, 1);
  variables_->setValue(0);
  variables_->setFormat(QStringLiteral("Variable %v of %m"));
  slots_->setRange(0, 1);
  slots_->setValue(0);
  cancel_->setEnabled(true);
  cancel_->setText(QStringLiteral("Cancel"));
}

void ImportProgressPanel::Show(const ImportProgress& p) {
  QString text = caption_ + QStringLiteral(": facility %1 (%2 of %3)").arg(p.facilityId).arg(p.facilityIndex).arg(p.facilityCount);
  if (!p.variableName.isEmpty()) {
    text += QStringLiteral(", %1 (#%2)").arg(p.variableName).arg(p.variableNumber);
  }
  label_->setText(text);
  label_->setToolTip(text);
  // max(1, ...) keeps the range at least 0..1, so a count of 0 never turns the bar into a busy
  // indicator. The index is clamped into that range.
  variables_->setRange(0, std::max(1, p.variableCount));
  variables_->setValue(std::clamp(p.variableIndex, 0, std::max(1, p.variableCount)));
  slots_->setRange(0, std::max(1, BarMaximum(p.slotCount)));
  // slotCount 0 means the slots are not known yet. The bar stays empty and its text reads "Reading
  // the source ...".
  slots_->setValue(p.slotCount > 0 ? BarValue(p.slotIndex, p.slotCount) : 0);
  // The text gives the real numbers even when the bar is scaled, e.g. "Slot 3000000 of 4000000".
  slots_->setFormat(p.slotCount > 0 ? QStringLiteral("Slot %1 of %2").arg(p.slotIndex).arg(p.slotCount)
                                    : QStringLiteral("Reading the source ..."));
}

void ImportProgressPanel::ShowCancelling() {
  cancel_->setEnabled(false);
  cancel_->setText(QStringLiteral("Cancelling..."));
}

}  // namespace qor
