#pragma once
// The two programs' identities, as their version blocks state them: used in captions, the log
// banner, the audit user name, the host's Application Name, the collector version check and the
// trace record of the data files. The program name is the executable's name as shipped; the
// configuration file and the log take it.
#include <QString>

namespace qor::ImporterIdentity {

inline constexpr const char* kApplicationTitle = "Zintra_M30871_Interface";
inline constexpr const char* kProductNumber = "30871";
inline constexpr const char* kProductCode = "M30871";
inline constexpr const char* kProgramName = "m30871";
inline constexpr const char* kDescription = "Zintra Indirect Server-Side Interface to Rockwell Factory Talk SE";
inline constexpr int kMajor = 1;
inline constexpr int kMinor = 0;
inline constexpr int kRevision = 1;
inline constexpr const char* kBuildNumber = "23";
inline constexpr int kBuildType = 66;
inline constexpr int kBuildPlatform = 149;

// "1.0.1"
inline QString VersionText() { return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision); }

// The audit user of host writes when the designated collector names none: "VIA_M30871".
inline QString DefaultAuditUserName() { return QStringLiteral("VIA_") + QLatin1String(kProductCode); }

}  // namespace qor::ImporterIdentity

namespace qor::CollectorIdentity {

inline constexpr const char* kApplicationTitle = "Zintra_M52904_Collector";
// Also COLLECTOR_OPTIONS\COLLECTOR_ID's default: the default collector's key root is kProductCode.
inline constexpr const char* kProductNumber = "52904";
inline constexpr const char* kProductCode = "M52904";
inline constexpr const char* kProgramName = "m52904";
inline constexpr const char* kDescription = "Zintra Collector Utility to Rockwell Factory Talk SE";
// The collector ships with the importer it writes for and carries the same version.
inline constexpr int kMajor = ImporterIdentity::kMajor;
inline constexpr int kMinor = ImporterIdentity::kMinor;
inline constexpr int kRevision = ImporterIdentity::kRevision;
inline constexpr const char* kBuildNumber = "10";

inline QString VersionText() { return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision); }

}  // namespace qor::CollectorIdentity
