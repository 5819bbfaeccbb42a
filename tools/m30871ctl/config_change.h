#pragma once
// Changing the importer's configuration from the tool. A configuration protected by its password
// (OPTIONS\PASSWORD_PROTECT_CONFIG exactly "YES") is changed only with that password, checked
// against the settings as they were before the change, so the protection cannot be switched off
// or its password replaced without it. The password comes from --config-password-file, else from
// M30871_CONFIG_PASSWORD, else from the terminal.
#include <QString>

#include "tools/common/cli_arguments.h"

namespace qor::ctl {

class CtlProgram;

// The option --config-password-file FILE of every subcommand that changes the configuration.
const cli::CliOption& ConfigPasswordFileOption();

// True when the change may go ahead; *why says why not ("Provided Current Password is invalid" ...).
bool AuthorizeConfigChange(CtlProgram& program, const cli::CliArguments& args, QString* why);
// Saves the changed configuration (encrypted when configured); call after AuthorizeConfigChange.
// False with *why when the file could not be written.
bool SaveAuthorizedConfiguration(CtlProgram& program, QString* why);

}  // namespace qor::ctl
