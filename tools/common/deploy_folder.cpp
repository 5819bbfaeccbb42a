/*
 * Locates the deploy folder by building an ordered candidate list and answering the first
 * candidate that holds the marker file. The list is the option, else the environment's folder,
 * else "deploy" walking upward from the tool folder and then from the program folder.
 */
#include "tools/common/deploy_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace qor::ctl {
namespace {

// isFile, so a folder that merely carries the marker's name does not count.
bool HoldsScript(const QString& folder, const QString& marker) { return QFileInfo(QDir(folder).filePath(marker)).isFile(); }

// "deploy" beside start and beside each of its parent folders.
QStringList UpwardCandidates(const QString& start) {
  QStringList result;
  if (start.isEmpty()) return result;
  QDir dir(QDir(start).absolutePath());
  while (true) {
    result.append(dir.filePath(QStringLiteral("deploy")));
    // cdUp fails at the root and ends the walk: /opt/q/bin gives /opt/q/bin/deploy, /opt/q/deploy,
    // /opt/deploy, /deploy.
    if (!dir.cdUp()) break;
  }
  return result;
}

}  // namespace

QString FindDeployFolder(const QString& fromOption, const CtlEnvironment& env, QString* tried, const QString& marker) {
  QStringList candidates;
  if (!fromOption.isEmpty()) {
    candidates.append(fromOption);  // named explicitly: nothing else is tried
  } else if (!env.deployFolder.isEmpty()) {
    candidates.append(env.deployFolder);
  } else {
    candidates += UpwardCandidates(env.toolFolder);
    candidates += UpwardCandidates(env.home);
  }
  // The two upward walks often share parents; dropping repeats keeps each path tested and listed
  // once.
  candidates.removeDuplicates();
  for (const QString& c : candidates) {
    if (HoldsScript(c, marker)) return QDir(c).absolutePath();
  }
  *tried = candidates.join(QStringLiteral(", "));
  return QString();
}

}  // namespace qor::ctl
