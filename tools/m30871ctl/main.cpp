// m30871ctl: the importer's command-line tool. Everything but the process set-up lives in the
// library qor_m30871ctl (ctl_commands.h).
#include "tools/common/ctl_process.h"
#include "tools/m30871ctl/ctl_commands.h"

int main(int argc, char** argv) {
  return qor::ctl::RunCtlProcess(argc, argv, "M30871_HOME", "M30871_CONFIG_PASSWORD", qor::ctl::RunM30871Ctl);
}
