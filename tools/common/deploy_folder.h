#pragma once
// Finding the deploy folder (the one holding host/ and datalog/ with the database scripts): the
// folder named by an option, else by QOR_DEPLOY_DIR, else a "deploy" folder beside the tool or in
// one of its parent folders, else beside the program folder or in one of its parents.
#include <QString>

#include "tools/common/ctl_environment.h"

namespace qor::ctl {

// The folder found, absolute; empty when none holds the script named by marker (a path inside
// the deploy folder). *tried lists where it looked, for the error message.
QString FindDeployFolder(const QString& fromOption, const CtlEnvironment& env, QString* tried,
                         const QString& marker = QStringLiteral("host/sqlite/root.sql"));

}  // namespace qor::ctl
