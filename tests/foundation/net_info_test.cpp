#include "foundation/host/net_info.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace qor {
namespace {

TEST(NetInfoTest, TextDumpLayout) {
  EXPECT_EQ(NetInfo::composeTextDump(QStringLiteral("Linux"), QStringLiteral("6.1.0-18-amd64"),
                                     QStringLiteral("10.1.2.3"), QStringLiteral("plant01"), QStringLiteral("ops")),
            QStringLiteral("Linux 6.1.0-18-amd64, IP Address = 10.1.2.3, Workstation = plant01, Network User = ops"));
}

TEST(NetInfoTest, DescribesThisMachine) {
  NetInfo info;
  info.GetNetInfo();
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);

  EXPECT_EQ(info.WinVersion(), QStringLiteral("Linux"));
  EXPECT_EQ(info.WinBuild(), QString::fromLocal8Bit(system.release));
  EXPECT_EQ(info.WinBuild().section(QLatin1Char('.'), 0, 0).toInt(), info.majorVersion());
  EXPECT_EQ(info.WinDirectory(), QStringLiteral("/"));
  EXPECT_EQ(info.WorkStation(), QString::fromLocal8Bit(host));
  EXPECT_FALSE(info.NetUser().isEmpty());
  EXPECT_LE(info.NetUser().size(), 24);
  EXPECT_EQ(info.IPAddrs(), NetInfo::firstIPv4Address(info.WorkStation(), nullptr));
  EXPECT_EQ(info.AllTextDump(), NetInfo::composeTextDump(info.WinVersion(), info.WinBuild(), info.IPAddrs(),
                                                         info.WorkStation(), info.NetUser()));
}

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
