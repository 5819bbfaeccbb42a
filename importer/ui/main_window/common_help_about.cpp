/*
 * Builds the About dialog. The text lines are plain, selectable labels taken from the identity and
 * vendor constants. The link label is rich text, and activating it goes to the opener passed in.
 * The Exit button accepts the dialog. The text column sits beside a 48-pixel picture, with the
 * button row aligned right beneath.
 */
#include "importer/ui/main_window/common_help_about.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/program_identity.h"
#include "common/ui/icon_manager.h"
#include "importer/ui/main_window/support_links.h"
#include "importer/ui/main_window/vendor_info.h"

namespace qor {
namespace {

// Plain text keeps any markup characters in the constants from being interpreted. Selection lets
// users copy the version or build. Wrapping keeps long text within the minimum width.
QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

QString CommonHelpAbout::VersionText() { return QStringLiteral("Version ") + ImporterIdentity::VersionText(); }

QString CommonHelpAbout::BuildText() {
  // Each chained arg fills the lowest remaining marker, so the call order fixes the positions:
  // build number, then type, then platform.
  return QStringLiteral("Build %1 (Application)  %2 (Type) %3 (Platform)")
      .arg(QLatin1String(ImporterIdentity::kBuildNumber))
      .arg(ImporterIdentity::kBuildType)
      .arg(ImporterIdentity::kBuildPlatform);
}

CommonHelpAbout::CommonHelpAbout(const IconManager& icons, std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : QDialog(parent), openUrl_(std::move(openUrl)) {
  setObjectName(QStringLiteral("CommonHelpAbout"));
  setWindowTitle(QStringLiteral("About ") + QLatin1String(ImporterIdentity::kApplicationTitle));
  setWindowIcon(icons.icon(QStringLiteral("zintra")));

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("imgProduct"));
  picture->setPixmap(icons.icon(QStringLiteral("zintra")).pixmap(48, 48));
  picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  auto* title = NewLabel(QStringLiteral("lblTitle"), QLatin1String(ImporterIdentity::kApplicationTitle), this);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  // The title is scaled by a quarter: a 9-point font becomes 11.25 points.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  title->setFont(titleFont);

  auto* description = NewLabel(QStringLiteral("lblDescription"), QLatin1String(ImporterIdentity::kDescription), this);
  auto* version = NewLabel(QStringLiteral("lblVersion"), VersionText(), this);
  auto* build = NewLabel(QStringLiteral("lblBuild"), BuildText(), this);
  auto* product = NewLabel(QStringLiteral("lblProduct"),
                           QStringLiteral("Product ") + QLatin1String(ImporterIdentity::kProductNumber), this);
  auto* legal = NewLabel(QStringLiteral("lblLegal"), QLatin1String(VendorInfo::kLegalNotice), this);
  QPalette muted = legal->palette();
  // The legal notice borrows the placeholder colour, so it reads as secondary text.
  muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
  legal->setPalette(muted);

  auto* site = new QLabel(this);
  site->setObjectName(QStringLiteral("lblWebSite"));
  site->setTextFormat(Qt::RichText);
  site->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(SupportLinks::WebSiteUrl().toString().toHtmlEscaped(),
                         QString::fromLatin1(VendorInfo::kWebSiteName).toHtmlEscaped()));
  site->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  site->setToolTip(QStringLiteral("Opens the vendor's web site in the browser"));
  connect(site, &QLabel::linkActivated, this, [this](const QString& link) {
    // With no opener the link does nothing; the opener's boolean result is ignored.
    if (openUrl_) openUrl_(QUrl(link));
  });

  auto* exit = new QPushButton(icons.icon(QStringLiteral("exit")), QStringLiteral("Exit"), this);
  exit->setObjectName(QStringLiteral("btnExit"));
  // As the default button, Exit is what Enter triggers.
  exit->setDefault(true);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->setSpacing(6);
  text->addWidget(title);
  text->addWidget(description);
  text->addSpacing(6);
  text->addWidget(version);
  text->addWidget(build);
  text->addWidget(product);
  text->addSpacing(6);
  text->addWidget(site);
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
  setMinimumWidth(500);
  // Tab moves from the link to Exit.
  setTabOrder(site, exit);
}

}  // namespace qor
