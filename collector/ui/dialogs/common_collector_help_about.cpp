/*
 * Builds the about box: an icon and a bold title beside a two-column grid of names and text lines,
 * the link labels, the legal notice, and an Exit button that accepts. All texts come from
 * CollectorWindowTexts. The grid pairs each line of AboutLines with a fixed name by its index.
 * Activated links are handed to the opener given at construction rather than opened here.
 */
#include "collector/ui/dialogs/common_collector_help_about.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "collector/ui/parts/collector_icons.h"
#include "collector/windows/collector_window_texts.h"
#include "common/program_identity.h"

namespace qor {
namespace {

// Plain text keeps any markup-like characters in the shown texts literal, and mouse selection lets
// the user copy them.
QLabel* TextLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

CommonCollectorHelpAbout::CommonCollectorHelpAbout(std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : QDialog(parent), openUrl_(std::move(openUrl)) {
  setObjectName(QStringLiteral("CommonCollectorHelpAbout"));
  setWindowTitle(QStringLiteral("About ") + QLatin1String(CollectorIdentity::kApplicationTitle));
  setWindowIcon(CollectorProgramIcon());

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("imgProduct"));
  picture->setPixmap(CollectorProgramIcon().pixmap(48, 48));
  auto* title = TextLabel(QStringLiteral("lblTitle"), QLatin1String(CollectorIdentity::kApplicationTitle), this);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  // Scales the inherited point size by a quarter: a 9-point font becomes 11.25.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  title->setFont(titleFont);

  auto* grid = new QWidget(this);
  grid->setObjectName(QStringLiteral("grdAbout"));
  auto* gridLayout = new QGridLayout(grid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->setHorizontalSpacing(12);
  const QStringList names{QStringLiteral("Version"), QStringLiteral("Product"), QStringLiteral("Build"),
                          QStringLiteral("Identifier")};
  const QStringList lines = CollectorWindowTexts::AboutLines();
  for (int i = 0; i < lines.size(); ++i) {
    // names.value(i) gives an empty string past the fourth name, so a fifth line would get a bare
    // ":" label instead of reading out of range.
    auto* name = new QLabel(names.value(i) + u':', grid);
    QPalette muted = name->palette();
    // Names take the palette's placeholder colour, so they read fainter than their values.
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    name->setPalette(muted);
    gridLayout->addWidget(name, i, 0, Qt::AlignTop);
    auto* value = TextLabel(QStringLiteral("lblAboutLine%1").arg(i + 1), lines[i], grid);
    value->setWordWrap(true);
    gridLayout->addWidget(value, i, 1);
  }
  gridLayout->setColumnStretch(1, 1);

  auto* links = new QVBoxLayout;
  links->setSpacing(2);
  const QList<CollectorWindowTexts::AboutLink> addresses = CollectorWindowTexts::AboutLinks();
  for (int i = 0; i < addresses.size(); ++i) {
    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("lblLink%1").arg(i + 1));
    link->setTextFormat(Qt::RichText);
    // Address and caption are both HTML-escaped because the label is rich text, where a quote or
    // "<" would otherwise break the anchor.
    link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(addresses[i].url.toHtmlEscaped(), addresses[i].caption.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setToolTip(QStringLiteral("Opens ") + addresses[i].url + QStringLiteral(" in the browser"));
    connect(link, &QLabel::linkActivated, this, [this](const QString& url) {
      // Without an opener the links do nothing; the opener's bool result is ignored.
      if (openUrl_) openUrl_(QUrl(url));
    });
    links->addWidget(link);
  }
  auto* legal = TextLabel(QStringLiteral("lblLegal"), CollectorWindowTexts::LegalNotice(), this);
  legal->setWordWrap(true);

  auto* exit = new QPushButton(CollectorButtonIcon(QStringLiteral("exit"), this), QStringLiteral("Exit"), this);
  exit->setObjectName(QStringLiteral("btnExit"));
  exit->setDefault(true);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->setSpacing(8);
  text->addWidget(title);
  text->addWidget(grid);
  text->addLayout(links);
  text->addWidget(legal);
  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 14);
  layout->addLayout(top);
  layout->addSpacing(10);
  layout->addLayout(buttons);
  setMinimumWidth(480);
}

}  // namespace qor
