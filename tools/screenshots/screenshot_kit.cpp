/*
 * Holds the pieces the screenshot programs share: one report stream on standard output, a
 * presenter that prints each message box and answers it at once, the deploy-folder lookup, and the
 * shooter. The shooter keeps a running count of failed saves for the caller's exit code.
 */
#include "tools/screenshots/screenshot_kit.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "tools/common/deploy_folder.h"

namespace qor::shots {

QTextStream& Out() {
  // One stream for the whole process, built on first use, so lines from every caller appear in
  // order.
  static QTextStream out(stdout);
  return out;
}

int ListingPresenter::show(const QString& prompt, int buttons, const std::optional<QString>& title,
                           const std::optional<QString>&, const std::optional<int>&) {
  // Newlines become spaces so each box takes one line; a box with no title prints an empty title
  // before the colon.
  Out() << "  message box: " << title.value_or(QString()) << ": " << QString(prompt).replace(QLatin1Char('\n'), QLatin1Char(' '))
        << Qt::endl;
  // The handler's default for these buttons, so the caller goes on as if it had been clicked.
  return QormsgBoxHandler::defaultAnswer(buttons);
}

QString FindDeploy(const QString& given, const QString& marker) {
  ctl::CtlEnvironment env;
  env.toolFolder = QCoreApplication::applicationDirPath();
  env.deployFolder = qEnvironmentVariable("QOR_DEPLOY_DIR");
  QString tried;
  return ctl::FindDeployFolder(given, env, &tried, marker);
}

bool Shooter::shoot(QWidget* window, const QString& name) {
  window->show();
  // Five rounds of events let the shown window lay itself out and paint before it is grabbed.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
  const bool saved = window->grab().save(path);
  Out() << (saved ? "saved " : "FAILED to save ") << path << Qt::endl;
  if (!saved) ++failures_;
  return saved;
}

}  // namespace qor::shots
