#pragma once
// The importer's type-code rules as the facility writer (importer/target) needs them to address
// the host's value tables: daily or not, slots a day, and the slot that holds a date.
#include "importer/target/common_facility_writer.h"

namespace qor {

VarTypeAddressing HostVarTypeAddressing();

}  // namespace qor
