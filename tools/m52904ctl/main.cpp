// m52904ctl: the collector's command-line tool. Everything but the process set-up lives in the
// library qor_m52904ctl (collector_ctl_commands.h).
#include "tools/common/ctl_process.h"
#include "tools/m52904ctl/collector_ctl_commands.h"

int main(int argc, char** argv) {
  return qor::ctl::RunCtlProcess(argc, argv, "M52904_HOME", "M52904_CONFIG_PASSWORD", qor::ctl::RunM52904Ctl);
}
