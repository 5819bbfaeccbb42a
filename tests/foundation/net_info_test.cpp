/*
 * Tests NetInfo, which describes the running machine: system name, kernel release, host name, user
 * and one IPv4 address. composeTextDump and chooseIPv4Address are checked with fixed input.
 * GetNetInfo is compared against uname and gethostname on this machine, and firstIPv4Address is
 * checked by resolving real names.
 */
#include "foundation/host/net_info.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace qor {
namespace {

// The dump puts the system name and release first, then address, workstation and user, each after
// its label and a comma.
TEST(NetInfoTest, TextDumpLayout) {
  EXPECT_EQ(NetInfo::composeTextDump(QStringLiteral("Linux"), QStringLiteral("6.1.0-18-amd64"),
                                     QStringLiteral("10.1.2.3"), QStringLiteral("plant01"), QStringLiteral("ops")),
            QStringLiteral("Linux 6.1.0-18-amd64, IP Address = 10.1.2.3, Workstation = plant01, Network User = ops"));
}

// Expectations come from this machine: the build is the uname release, and the major version is
// its first dotted part, e.g. 6 from 6.1.0-18-amd64.
TEST(NetInfoTest, DescribesThisMachine) {
  NetInfo info;
  info.GetNetInfo();
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  // One byte is held back so the name stays NUL-terminated even if gethostname truncates it.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);

  EXPECT_EQ(info.WinVersion(), QStringLiteral("Linux"));
  EXPECT_EQ(info.WinBuild(), QString::fromLocal8Bit(system.release));
  EXPECT_EQ(info.WinBuild().section(QLatin1Char('.'), 0, 0).toInt(), info.majorVersion());
  EXPECT_EQ(info.WinDirectory(), QStringLiteral("/"));
  EXPECT_EQ(info.WorkStation(), QString::fromLocal8Bit(host));
  EXPECT_FALSE(info.NetUser().isEmpty());
  EXPECT_LE(info.NetUser().size(), 24);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(info.IPAddrs()).hasMatch())
      << info.IPAddrs().toStdString() << " " << info.errorText().toStdString();
  // The non-loopback check applies only when some interface is up, running, not a loopback and has
  // an IPv4 address. Without one, the name's address may legitimately be a loopback one.
  bool linked = false;
  for (const NetInterface& i : NetInfo::systemInterfaces()) {
    linked = linked || (i.up && i.running && !i.loopback && !i.ipv4.isEmpty());
  }
  if (linked) {
    EXPECT_FALSE(info.IPAddrs().startsWith(QStringLiteral("127."))) << "a linked interface has an address";
  }
  EXPECT_EQ(info.AllTextDump(), NetInfo::composeTextDump(info.WinVersion(), info.WinBuild(), info.IPAddrs(),
                                                         info.WorkStation(), info.NetUser()));
}

NetInterface Interface(const char* name, bool up, bool running, bool loopback, const QStringList& ipv4) {
  NetInterface i;
  i.name = QString::fromLatin1(name);
  i.up = up;
  i.running = running;
  i.loopback = loopback;
  i.ipv4 = ipv4;
  return i;
}

// The address written into trace records, the log banner and g2_server_run.IP: on a usual Linux
// host the name resolves to 127.0.1.1, so the interfaces are asked first.
TEST(NetInfoTest, AddressIsTheFirstOfAnInterfaceThatIsUpAndNotALoopback) {
  // Interfaces are taken in the given order. The first one that is up, running, not a loopback and
  // has an IPv4 address gives its first non-loopback address, as the alias case shows. If none
  // qualifies the name's address is used, and an empty name yields an empty result.
  const NetInterface lo = Interface("lo", true, true, true, {"127.0.0.1"});
  const NetInterface eth0 = Interface("eth0", true, true, false, {"10.1.2.3", "10.1.2.4"});
  const NetInterface wlan0 = Interface("wlan0", true, true, false, {"192.168.1.20"});
  const NetInterface docker0 = Interface("docker0", true, false, false, {"172.17.0.1"});  // no link
  const NetInterface down = Interface("eth1", false, false, false, {"10.9.9.9"});
  const NetInterface noIpv4 = Interface("eth2", true, true, false, {});
  const NetInterface alias = Interface("dummy0", true, true, false, {"127.0.1.1", "10.7.7.7"});
  const QString name = QStringLiteral("127.0.1.1");
  struct Case {
    const char* what;
    QList<NetInterface> interfaces;
    QString expected;
  } cases[] = {
      {"loopback listed first", {lo, eth0, wlan0}, QStringLiteral("10.1.2.3")},
      {"order of the system", {lo, wlan0, eth0}, QStringLiteral("192.168.1.20")},
      {"down and unlinked skipped", {lo, down, docker0, noIpv4, wlan0}, QStringLiteral("192.168.1.20")},
      {"loopback address on another interface", {alias}, QStringLiteral("10.7.7.7")},
      {"only loopback: the name's address", {lo, down, docker0}, name},
      {"no interfaces: the name's address", {}, name},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NetInfo::chooseIPv4Address(c.interfaces, name), c.expected) << c.what;
  }
  EXPECT_EQ(NetInfo::chooseIPv4Address({lo}, QString()), QString());
}

// Depends on localhost resolving to 127.0.0.1. The .invalid domain never resolves, so the error
// text starts with the host name.
TEST(NetInfoTest, AddressLookup) {
  QString error;
  EXPECT_EQ(NetInfo::firstIPv4Address(QStringLiteral("localhost"), &error), QStringLiteral("127.0.0.1"));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_TRUE(NetInfo::firstIPv4Address(QStringLiteral("no-such-host.invalid"), &error).isEmpty());
  EXPECT_TRUE(error.startsWith(QStringLiteral("The host name no-such-host.invalid could not be resolved")))
      << error.toStdString();
}

}  // namespace
}  // namespace qor
