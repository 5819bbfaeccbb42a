#pragma once
// Changing the collector's main configuration from the tool (config set, datalog generate
// --add-to-tag-list). A configuration shared with the importer may be protected by the importer's
// password (OPTIONS\PASSWORD_PROTECT_CONFIG exactly "YES"): then a change needs that password,
// checked against the settings before the change. The password comes from --config-password-file,
// else from M52904_CONFIG_PASSWORD, else from the terminal.
#include <QString>

#include "tools/common/cli_arguments.h"

namespace qor::ctl {

class CollectorCtlProgram;

// The option --config-password-file FILE of every subcommand that changes the configuration.
const cli::CliOption& CollectorConfigPasswordFileOption();

// True when the change may go ahead; *why says why not ("Provided Current Password is invalid" ...).
bool AuthorizeCollectorConfigChange(CollectorCtlProgram& program, const cli::CliArguments& args, QString* why);
// Saves as the collector saves (encrypted when configured); call after AuthorizeCollectorConfigChange.
// False with *why when the file could not be written.
bool SaveCollectorConfiguration(CollectorCtlProgram& program, QString* why);

}  // namespace qor::ctl
