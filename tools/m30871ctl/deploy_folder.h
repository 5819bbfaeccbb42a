#pragma once
// Finding the deploy folder (the one holding host/ and datalog/ with the database scripts): the
// folder named by an option, else by QOR_DEPLOY_DIR, else a "deploy" folder beside the tool or in
// one of its parent folders, else beside the importer's program folder or in one of its parents.
#include <QString>

#include "tools/common/ctl_environment.h"

namespace qor::ctl {

// The folder found, absolute; empty when none holds host/sqlite/root.sql. *tried lists where it
// looked, for the error message.
QString FindDeployFolder(const QString& fromOption, const CtlEnvironment& env, QString* tried);

}  // namespace qor::ctl
