#pragma once
// The help topics the main window opens (ShowHelpTopic: page "<topic>.html" of the help folder).
#include "importer/ui/main_window/vendor_info.h"

namespace qor::HelpTopics {

inline constexpr const char* kContents = "12036";
inline constexpr const char* kStepByStepConfiguration = "12069";
inline constexpr const char* kIntroduction = "12030";
inline constexpr const char* kHowTos = "12031";
inline constexpr const char* kMainMenu = "12032";
inline constexpr const char* kInterfaceReleaseNotes = VendorInfo::kReleaseNotesArticle;
inline constexpr const char* kTypeReleaseNotes = "12068";
inline constexpr const char* kPlatformReleaseNotes = "12033";
inline constexpr const char* kInterfaceSpecificTopics = "12034";

}  // namespace qor::HelpTopics
