/*
 * Describes the machine for NetInfo. GetNetInfo resets every field, then reads the kernel release
 * with uname and parses its leading numbers, then reads the host name and the user name. Next it
 * lists the interfaces, grouping getifaddrs entries by interface, and picks an address from them.
 * The host name is resolved only when that pick is empty. errorText_ holds the last failure, from
 * either reading the host name or resolving it. The summary text is composed last, from the final
 * field values.
 */
#include "foundation/host/net_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace qor {
namespace {

constexpr int kMaxUserNameLength = 24;

QString dottedDecimal(const in_addr& address) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address.s_addr);
  return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

QString readHostName(QString* error) {
  // One byte more than the longest name and a size one short keep a terminating NUL even if
  // gethostname truncates without writing one; an empty name counts as a failure.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') {
    *error = QStringLiteral("The host name could not be read.");
    return QString();
  }
  return QString::fromLocal8Bit(name);
}

QString readUserName() {
  QString user;
  // Uses the effective user id; with no password entry the fallback is USER, then LOGNAME,
  // possibly empty.
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) {
    user = QString::fromLocal8Bit(entry->pw_name);
  } else {
    // An account without a password-file entry (a container's numeric user) still has a login name.
    user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
  }
  // Truncates to the first 24 characters; a shorter or empty name is kept as is.
  return user.left(kMaxUserNameLength);
}

}  // namespace

void NetInfo::GetNetInfo() {
  // Every field is reset first, so a second call keeps nothing from the first when uname or a
  // lookup fails.
  winVersion_ = QStringLiteral("Linux");
  winBuild_.clear();
  major_ = minor_ = build_ = 0;
  utsname system{};
  if (uname(&system) == 0) {
    winBuild_ = QString::fromLocal8Bit(system.release);
    // "6.1.0-18-amd64" gives 6, 1, 0 and "5.15" gives 5, 15, 0 (an absent group captures empty
    // text, which toInt turns into 0); a release that does not start with a digit leaves all three
    // at 0.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(winBuild_);
    if (m.hasMatch()) {
      major_ = m.captured(1).toInt();
      minor_ = m.captured(2).toInt();
      build_ = m.captured(3).toInt();
    }
  }
  winDirectory_ = QStringLiteral("/");
  errorText_.clear();
  const QString host = readHostName(&errorText_);
  // Only the workstation name gets "?"; host stays empty, so the name resolution below is skipped.
  workStation_ = host.isEmpty() ? QStringLiteral("?") : host;
  netUser_ = readUserName();
  const QList<NetInterface> interfaces = systemInterfaces();
  // The name is resolved only when no interface answers: a broken resolver may take long.
  const bool needName = chooseIPv4Address(interfaces, QString()).isEmpty();
  // When resolution fails, its message replaces any earlier error text.
  const QString nameAddress = needName && !host.isEmpty() ? firstIPv4Address(host, &errorText_) : QString();
  // Interfaces have already given nothing when nameAddress is set, so this returns either that
  // interface address or the resolved one.
  ipAddrs_ = chooseIPv4Address(interfaces, nameAddress);
  allTextDump_ = composeTextDump(winVersion_, winBuild_, ipAddrs_, workStation_, netUser_);
}

QString NetInfo::composeTextDump(const QString& version, const QString& build, const QString& ipAddrs,
                                 const QString& workStation, const QString& netUser) {
  return version + QStringLiteral(" ") + build + QStringLiteral(", IP Address = ") + ipAddrs +
         QStringLiteral(", Workstation = ") + workStation + QStringLiteral(", Network User = ") + netUser;
}

QString NetInfo::firstIPv4Address(const QString& hostName, QString* error) {
  addrinfo hints{};
  // Restricting to IPv4 and one socket type keeps getaddrinfo from listing each address once per
  // protocol; only the first result is used.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  const QByteArray name = hostName.toLocal8Bit();
  const int rc = getaddrinfo(name.constData(), nullptr, &hints, &result);
  if (rc != 0 || !result) {
    if (error)
      *error = QStringLiteral("The host name %1 could not be resolved: %2")
                   .arg(hostName, QString::fromLocal8Bit(gai_strerror(rc)));
    // result is normally null on failure, but it is freed if set, so no list is leaked either way.
    if (result) freeaddrinfo(result);
    return QString();
  }
  // The cast holds because the hints asked for AF_INET only.
  const QString dotted = dottedDecimal(reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr);
  freeaddrinfo(result);
  return dotted;
}

QList<NetInterface> NetInfo::systemInterfaces() {
  QList<NetInterface> interfaces;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return interfaces;
  // getifaddrs lists one entry per address; gather them per interface, keeping the first order.
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_name == nullptr) continue;
    const QString name = QString::fromLocal8Bit(entry->ifa_name);
    // Linear search by name; the up, running and loopback flags come from the first entry seen for
    // each interface.
    auto it = std::find_if(interfaces.begin(), interfaces.end(), [&](const NetInterface& i) { return i.name == name; });
    if (it == interfaces.end()) {
      NetInterface added;
      added.name = name;
      added.up = (entry->ifa_flags & IFF_UP) != 0;
      added.running = (entry->ifa_flags & IFF_RUNNING) != 0;
      added.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
      interfaces.append(added);
      it = interfaces.end() - 1;
    }
    // Entries with no address or with another family (IPv6, link-layer) only register the
    // interface.
    if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
      it->ipv4 << dottedDecimal(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
    }
  }
  freeifaddrs(list);
  return interfaces;
}

QString NetInfo::chooseIPv4Address(const QList<NetInterface>& interfaces, const QString& nameAddress) {
  for (const NetInterface& i : interfaces) {
    if (!i.up || !i.running || i.loopback) continue;
    for (const QString& address : i.ipv4) {
      if (!address.startsWith(QLatin1String("127."))) return address;
    }
  }
  return nameAddress;
}

}  // namespace qor
