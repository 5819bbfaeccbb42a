#pragma once
// NetInfo: a description of the machine the program runs on, for the log banner, the data-file
// trace record and the audit columns of the importer's last runs. GetNetInfo() fills every field
// once and never fails: an item that cannot be read stays empty ("?" for the computer name) and
// errorText() says why IPAddrs() is empty.
//   WinVersion  "Linux" (the operating system's name)
//   WinBuild    the kernel release as uname reports it, e.g. "6.1.0-18-amd64"
//   WinDirectory the system's root folder, "/"
//   WorkStation the host name; NetUser the logged-on user (at most 24 characters)
//   IPAddrs     the first IPv4 address the host name resolves to, dotted decimal
//   AllTextDump WinVersion + " " + WinBuild + ", IP Address = " + IPAddrs + ", Workstation = " +
//               WorkStation + ", Network User = " + NetUser
#include <QString>

namespace qor {

class NetInfo {
 public:
  void GetNetInfo();

  QString WinVersion() const { return winVersion_; }
  QString WinBuild() const { return winBuild_; }
  QString WinDirectory() const { return winDirectory_; }
  QString WorkStation() const { return workStation_; }
  QString NetUser() const { return netUser_; }
  QString IPAddrs() const { return ipAddrs_; }
  QString AllTextDump() const { return allTextDump_; }
  QString errorText() const { return errorText_; }  // empty unless the address lookup failed

  // The numeric parts of the kernel release ("6.1.0-18" gives 6, 1, 0); 0 when absent.
  int majorVersion() const { return major_; }
  int minorVersion() const { return minor_; }
  int buildNumber() const { return build_; }

  // The AllTextDump layout of the given parts.
  static QString composeTextDump(const QString& version, const QString& build, const QString& ipAddrs,
                                 const QString& workStation, const QString& netUser);
  // The first IPv4 address of a host name, dotted decimal; empty with *error set when the name
  // does not resolve to one.
  static QString firstIPv4Address(const QString& hostName, QString* error);

 private:
  QString winVersion_;
  QString winBuild_;
  QString winDirectory_;
  QString workStation_;
  QString netUser_;
  QString ipAddrs_;
  QString allTextDump_;
  QString errorText_;
  int major_ = 0;
  int minor_ = 0;
  int build_ = 0;
};

}  // namespace qor
