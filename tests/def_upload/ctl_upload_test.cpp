// m30871ctl upload-definition on an embedded host made by "host init": the sample package
// registered, then refused as already registered, each with its exit status and output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "tests/def_upload/definition_packages.h"
#include "tools/m30871ctl/ctl_commands.h"

namespace qor::ctl {
namespace {

// code stays -1 unless a run sets it. all() joins stdout and stderr for failure messages.
struct CtlRun {
  int code = -1;
  QString out;
  QString err;
  std::string all() const { return (out + QStringLiteral("\n--- stderr ---\n") + err).toStdString(); }
};

// Runs the tool in process, writing its output into the run's strings. The given home serves as
// both home and tool folder, and the deploy folder is the source tree's.
CtlRun RunCtl(const QString& home, const QStringList& args) {
  CtlRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  CtlEnvironment env;
  env.out = &out;
  env.err = &err;
  env.home = home;
  env.toolFolder = home;
  env.deployFolder = QStringLiteral(QOR_SOURCE_DIR "/deploy");
  run.code = RunM30871Ctl(args, env);
  // Flushing moves any text still held by the streams into run.out and run.err before they are
  // read.
  out.flush();
  err.flush();
  return run;
}

TEST(CtlUploadDefinition, RegistersThePackageOnceAndSaysWhatItDid) {
  QTemporaryDir home;
  const QString hostFolder = home.filePath(QStringLiteral("host"));
  // Makes an SQLite host in hostFolder with the facility PLANT1 and configures it. The upload
  // commands that follow need this host.
  const CtlRun init = RunCtl(home.path(), {QStringLiteral("host"), QStringLiteral("init"), QStringLiteral("--provider"),
                                        QStringLiteral("SQLite"), QStringLiteral("--datasource"), hostFolder,
                                        QStringLiteral("--facility"), QStringLiteral("PLANT1"), QStringLiteral("One"),
                                        QStringLiteral("--configure")});
  ASSERT_EQ(init.code, Exit::kOk) << init.all();

  const QStringList upload{QStringLiteral("upload-definition"), test::SamplePackagePath()};
  const CtlRun first = RunCtl(home.path(), upload);
  ASSERT_EQ(first.code, Exit::kOk) << first.all();
  EXPECT_TRUE(first.out.contains(QStringLiteral("Upload Successful"))) << first.all();
  EXPECT_TRUE(first.out.contains(QStringLiteral("Definition 52904 (locale 1033, version 1.0) registered")))
      << first.all();
  // The package's help file is unpacked below home under its definition, locale and version.
  EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("temp/52904/1033/1.0/help.chm"))).isFile());

  const CtlRun again = RunCtl(home.path(), upload);
  // The same package a second time must fail with kFailed, and both messages go to stderr.
  EXPECT_EQ(again.code, Exit::kFailed) << again.all();
  EXPECT_TRUE(again.err.contains(QStringLiteral("Definition already exists. Operation Aborted."))) << again.all();
  EXPECT_TRUE(again.err.contains(QStringLiteral("m30871ctl upload-definition: Upload Failed."))) << again.all();

  // Opens the host's root catalog directly, to count what the uploads left behind.
  db::Connection root(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=QORROOT;").arg(hostFolder));
  ASSERT_TRUE(root.open()) << root.lastError().text().toStdString();
  db::Query q(root);
  // The counts are taken after the refused upload. One g2_Server_LU row shows that the package is
  // registered only once.
  ASSERT_TRUE(q.exec(QStringLiteral("select (select count(*) from g2_Server_LU), (select count(*) from FILES), "
                                    "(select count(*) from g2_LU_F_LU)")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toInt(), 2);
  EXPECT_EQ(q.value(2).toInt(), 3);

  const CtlRun usage = RunCtl(home.path(), {QStringLiteral("upload-definition")});
  // Without a package path, the command exits with the usage status.
  EXPECT_EQ(usage.code, Exit::kUsage) << usage.all();
}

}  // namespace
}  // namespace qor::ctl
