/*
 * Builds the Support menu's captions, prompts and page addresses from the VendorInfo and
 * ImporterIdentity constants. The two Open functions share one flow: ask through the message box
 * handler, then hand the address to the caller's opener. The handler decides how the question is
 * shown, and the opener decides how the page is opened.
 */
#include "importer/ui/main_window/support_links.h"

#include "common/program_identity.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/ui/main_window/vendor_info.h"

namespace qor::SupportLinks {
namespace {

QString Site() { return QString::fromLatin1(VendorInfo::kWebSiteName); }

QString NoteLine() {
  return QStringLiteral("Note : No information will be transmitted to or from ") +
         QString::fromLatin1(VendorInfo::kCompanyName);
}

// Only an explicit Cancel declines; any other answer goes on to the opener. An empty opener gives
// false without calling anything.
bool AskThenOpen(QormsgBoxHandler& msgBox, const QString& prompt, const QString& title, const QUrl& url,
                 const std::function<bool(const QUrl&)>& open) {
  // The icon and button flags are combined into one value with bitwise OR.
  const int answer = msgBox.QorMsgBox(prompt, MsgBox::kQuestion | MsgBox::kOkCancel, title);
  if (answer == MsgBox::kCancel) return false;
  return open && open(url);
}

}  // namespace

QString ReleaseNotesCaption() { return QStringLiteral("View Most Recent Release Notes on ") + Site(); }
QString UpdatesCaption() { return QStringLiteral("Check for New Updates on ") + Site(); }

QString ReleaseNotesTitle() { return QStringLiteral("Online Release Notes"); }
QString UpdatesTitle() { return QStringLiteral("Check New Update Packages"); }

QString ReleaseNotesPrompt() {
  // The site name appears in parentheses after the first sentence, followed by the note line and
  // two trailing line breaks.
  return QStringLiteral("After clicking OK, you will be redirected to online Zintra Knowledgebase \n(") + Site() +
         QStringLiteral(") where the latest release notes article resides.\n\n") + NoteLine() + QStringLiteral("\n\n");
}

QString UpdatesPrompt() {
  return QStringLiteral("After clicking OK, you will be redirected to the support area of ") + Site() +
         QStringLiteral("\nto check for new update packages for this interface\n\n") + NoteLine() +
         QStringLiteral("\n\n");
}

QUrl WebSiteUrl() { return QUrl(QString::fromLatin1(VendorInfo::kWebSiteUrl)); }

QUrl ReleaseNotesUrl() {
  // The address is plain concatenation, so it relies on kWebSiteUrl ending in "/". With the
  // article number 12067, the query ends in "id=12067".
  return QUrl(QString::fromLatin1(VendorInfo::kWebSiteUrl) + QStringLiteral("instantkb/article.aspx?id=") +
              QString::fromLatin1(VendorInfo::kReleaseNotesArticle));
}

QUrl UpdatesUrl() {
  // The product number comes from ImporterIdentity, not from VendorInfo.
  return QUrl(QString::fromLatin1(VendorInfo::kWebSiteUrl) + QStringLiteral("support_product_jump.aspx?id=") +
              QString::fromLatin1(ImporterIdentity::kProductNumber));
}

bool OpenReleaseNotes(QormsgBoxHandler& msgBox, const std::function<bool(const QUrl&)>& open) {
  // The result is the opener's own result when the user did not cancel.
  return AskThenOpen(msgBox, ReleaseNotesPrompt(), ReleaseNotesTitle(), ReleaseNotesUrl(), open);
}

bool OpenUpdates(QormsgBoxHandler& msgBox, const std::function<bool(const QUrl&)>& open) {
  return AskThenOpen(msgBox, UpdatesPrompt(), UpdatesTitle(), UpdatesUrl(), open);
}

}  // namespace qor::SupportLinks
