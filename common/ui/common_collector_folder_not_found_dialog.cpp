/*
 * Lays out the question window, with the style's question icon beside the model's text and Yes and
 * No buttons below it. Each button first reports the choice to the model (Yes or No) and only then
 * closes the window with accept or reject. The model's response is therefore set by the time the
 * window has closed.
 */
#include "common/ui/common_collector_folder_not_found_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/host/common_collector_folder_not_found.h"

namespace qor {

CommonCollectorFolderNotFoundDialog::CommonCollectorFolderNotFoundDialog(CommonCollectorFolderNotFound& model,
                                                                         QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("CommonCollectorFolderNotFound"));
  setWindowTitle(QStringLiteral("Folder Not Found"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* image = new QLabel(this);
  // The icon takes the style's message-box icon size, so it matches the platform's standard
  // message boxes.
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
  image->setAlignment(Qt::AlignTop);
  row->addWidget(image);
  auto* text = new QLabel(model_.text(), this);
  text->setObjectName(QStringLiteral("lblQuestion"));
  text->setWordWrap(true);
  // The minimum width keeps the wrapped question from collapsing into a narrow column.
  text->setMinimumWidth(360);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(text, 1);
  layout->addLayout(row);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* yes = new QPushButton(QStringLiteral("Yes"), this);
  yes->setObjectName(QStringLiteral("btnYes"));
  // Yes is the default button, so Enter answers Yes.
  yes->setDefault(true);
  auto* no = new QPushButton(QStringLiteral("No"), this);
  no->setObjectName(QStringLiteral("btnNo"));
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);

  connect(yes, &QPushButton::clicked, this, [this] {
    model_.Yes();
    accept();
  });
  connect(no, &QPushButton::clicked, this, [this] {
    model_.No();
    reject();
  });
}

}  // namespace qor
