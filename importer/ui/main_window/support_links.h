#pragma once
// The Support menu: its two captions, the confirmations asked before leaving for the vendor's web
// site, and the pages opened when the user agrees. Asking goes through the message box handler;
// opening through the given opener (the desktop's browser in the program).
#include <QString>
#include <QUrl>
#include <functional>

namespace qor {

class QormsgBoxHandler;

namespace SupportLinks {

QString ReleaseNotesCaption();  // "View Most Recent Release Notes on <site>"
QString UpdatesCaption();       // "Check for New Updates on <site>"

QString ReleaseNotesTitle();    // "Online Release Notes"
QString ReleaseNotesPrompt();
QString UpdatesTitle();         // "Check New Update Packages"
QString UpdatesPrompt();

QUrl ReleaseNotesUrl();  // <site>instantkb/article.aspx?id=<article>
QUrl UpdatesUrl();       // <site>support_product_jump.aspx?id=30871
QUrl WebSiteUrl();

// Asks (question icon, OK and Cancel) and opens the page unless the answer is Cancel. True when
// the page was handed to the opener.
bool OpenReleaseNotes(QormsgBoxHandler& msgBox, const std::function<bool(const QUrl&)>& open);
bool OpenUpdates(QormsgBoxHandler& msgBox, const std::function<bool(const QUrl&)>& open);

}  // namespace SupportLinks
}  // namespace qor
