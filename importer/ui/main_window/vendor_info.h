#pragma once
// The vendor's name, web site and legal notice as the windows show them (Support menu, About
// window). These are the installation's placeholders, kept here and nowhere else: a site that
// ships the interface under its own name changes this one file.
namespace qor::VendorInfo {

// The site as the Support menu names it, and its address (ends in "/").
inline constexpr const char* kWebSiteName = "www.zintra-vendor.example";
inline constexpr const char* kWebSiteUrl = "https://www.zintra-vendor.example/";
inline constexpr const char* kCompanyName = "Zintra Vendor";
inline constexpr const char* kLegalNotice = "Copyright (C) Zintra Vendor. All rights reserved.";

// The interface's release-notes article on the vendor's knowledge base; the local help topic of
// the interface release notes carries the same number.
inline constexpr const char* kReleaseNotesArticle = "12067";

}  // namespace qor::VendorInfo
