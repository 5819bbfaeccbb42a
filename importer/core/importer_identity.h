#pragma once
// The importer's identity, as its version block states it: used in captions, the log banner,
// the audit user name and the collector version check.
#include <QString>

namespace qor::ImporterIdentity {

inline constexpr const char* kApplicationTitle = "Zintra_M30871_Interface";
inline constexpr const char* kProductNumber = "30871";
inline constexpr const char* kProductCode = "M30871";
inline constexpr const char* kDescription = "Zintra Indirect Server-Side Interface to Rockwell Factory Talk SE";
inline constexpr int kMajor = 1;
inline constexpr int kMinor = 0;
inline constexpr int kRevision = 1;
inline constexpr const char* kBuildNumber = "23";
inline constexpr int kBuildType = 66;
inline constexpr int kBuildPlatform = 149;

// "1.0.1"
inline QString VersionText() { return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision); }

}  // namespace qor::ImporterIdentity
