#pragma once
// NetInfo: a description of the machine the program runs on, for the log banner, the data-file
// trace record and the audit columns of the importer's last runs. GetNetInfo() fills every field
// once and never fails: an item that cannot be read stays empty ("?" for the computer name) and
// errorText() says why IPAddrs() is empty.
//   WinVersion  "Linux" (the operating system's name)
//   WinBuild    the kernel release as uname reports it, e.g. "6.1.0-18-amd64"
//   WinDirectory the system's root folder, "/"
//   WorkStation the host name; NetUser the logged-on user (at most 24 characters)
//   IPAddrs     the first IPv4 address of the first network interface that is up and running and
//               not a loopback, dotted decimal; when there is none, the first IPv4 address the
//               host name resolves to (on a usual Linux host the name resolves to 127.0.1.1, which
//               would tell the reader of a trace record or an audit column nothing)
//   AllTextDump WinVersion + " " + WinBuild + ", IP Address = " + IPAddrs + ", Workstation = " +
//               WorkStation + ", Network User = " + NetUser
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

// One network interface of the machine as the address choice sees it.
struct NetInterface {
  QString name;
  bool up = false;
  bool running = false;   // has a link (a cable, a peer), not only switched on
  bool loopback = false;
  QStringList ipv4;       // dotted decimal, in the order the system lists them
};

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
  // The machine's interfaces in the system's order (getifaddrs).
  static QList<NetInterface> systemInterfaces();
  // The address IPAddrs reports: the first IPv4 address (outside 127.0.0.0/8) of the first
  // interface that is up, running and not a loopback; else nameAddress.
  static QString chooseIPv4Address(const QList<NetInterface>& interfaces, const QString& nameAddress);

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
