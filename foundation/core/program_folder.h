#pragma once
// The program folder: where the configuration file, log/, help/, the INI file and temp/ live.
// It is the folder named by the environment variable (M30871_HOME for the importer,
// M52904_HOME for the collector) when that is set, else the folder of the executable.
#include <QString>

namespace qor {

QString programFolder(const char* homeVariable);
// The executable's own folder (from /proc/self/exe), without a trailing slash.
QString executableFolder();
// The executable's file name without extension, e.g. "m30871".
QString executableBaseName();

}  // namespace qor
