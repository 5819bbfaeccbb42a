// m30871ctl: dispatch, help, config get and config set.
#include "tests/ctl/ctl_fixture.h"

namespace qor::ctl::test {
namespace {

using ConfigCommand = CtlTest;

// The top-level help must name every command from AllCommands. Each command's own help is reached
// by splitting its words into separate arguments, so "config get" becomes "config", "get",
// "--help". That help must exit 0 and begin with the usage line for exactly those words.
TEST_F(ConfigCommand, EveryCommandHasHelpAndTheToolListsIt) {
  const CtlRun tool = Run({QStringLiteral("--help")});
  ASSERT_EQ(tool.code, 0) << tool.all();
  for (const Command& c : AllCommands()) {
    EXPECT_TRUE(tool.out.contains(c.info->words)) << c.info->words.toStdString();
    QStringList args = c.info->words.split(QLatin1Char(' '));
    args.append(QStringLiteral("--help"));
    const CtlRun help = Run(args);
    EXPECT_EQ(help.code, 0) << help.all();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: m30871ctl ") + c.info->words)) << help.all();
  }
}

// The cases are: no arguments at all, an unknown command, config get with no key or with two keys,
// an unknown option, and an unparsable date for last-runs --set. Each must end with Exit::kUsage
// and say something on stderr, so a bad command line is never silent.
TEST_F(ConfigCommand, BadCommandLinesExitWithTwo) {
  const QList<QStringList> cases{{},
                                 {QStringLiteral("frobnicate")},
                                 {QStringLiteral("config"), QStringLiteral("get")},
                                 {QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("A"), QStringLiteral("B")},
                                 {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("--bogus")},
                                 {QStringLiteral("last-runs"), QStringLiteral("--set"), QStringLiteral("PLANT1"),
                                  QStringLiteral("not a date")}};
  for (const QStringList& args : cases) {
    const CtlRun r = Run(args);
    EXPECT_EQ(r.code, Exit::kUsage) << args.join(' ').toStdString() << "\n" << r.all();
    EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
  }
}

// In a fresh program folder nothing has been set yet, so get returns the declared default "6".
TEST_F(ConfigCommand, GetsDefaultsAndSetsAndSaves) {
  CtlRun r = Run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("SOURCE\\RECOVERY\\ATTEMPTS")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_EQ(r.out, QStringLiteral("6\n"));

  // "/" works like "\", and the key's case does not matter.
  r = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("m30871/path"), QStringLiteral("/srv/data & more")});
  ASSERT_EQ(r.code, 0) << r.all();
  // The set output echoes the key in its canonical upper-case, backslash form with the old and new
  // values and names the file it wrote. The file holds the value XML-escaped ("&" stored as
  // "&amp;"), while the later get returns it unescaped.
  EXPECT_TRUE(r.out.contains(QStringLiteral("M30871\\PATH = \"/srv/data & more\" (was \"\")"))) << r.all();
  EXPECT_TRUE(r.out.contains(configPath())) << r.all();
  EXPECT_TRUE(ReadBytes(configPath()).contains("/srv/data &amp; more"));

  r = Run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("M30871\\PATH")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_EQ(r.out, QStringLiteral("/srv/data & more\n"));
}

// The get must succeed before the bytes are snapshotted. That way the final comparison shows that
// the refused commands alone changed nothing.
TEST_F(ConfigCommand, RefusesUndeclaredKeysAndTreeNodes) {
  ASSERT_EQ(Run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("OPTIONS\\LOG_VERBOSITY")}).code, 0);
  const QByteArray before = ReadBytes(configPath());
  // An undeclared key, a key with a ".." segment and a key made of markup characters must each
  // fail with Exit::kFailed. Each error must carry the "10781 - " prefix.
  const QList<QStringList> cases{
      {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("OPTIONS\\NO_SUCH_KEY"), QStringLiteral("1")},
      {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("OPTIONS\\..\\ZINTRA"), QStringLiteral("1")},
      {QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("<hostile key/>")}};
  for (const QStringList& args : cases) {
    const CtlRun r = Run(args);
    EXPECT_EQ(r.code, Exit::kFailed) << r.all();
    EXPECT_TRUE(r.err.contains(QStringLiteral("10781 - "))) << r.all();
  }
  // "OPTIONS" has child keys, so setting it is refused with its own "tree node" message rather
  // than the undeclared-key error.
  const CtlRun node = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("OPTIONS"), QStringLiteral("x")});
  EXPECT_EQ(node.code, Exit::kFailed);
  EXPECT_TRUE(node.err.contains(QStringLiteral("tree node"))) << node.all();
  EXPECT_EQ(ReadBytes(configPath()), before) << "a refused change must leave the file as it was";
}

TEST_F(ConfigCommand, BrokenConfigurationFileIsReportedAndLeftAlone) {
  // The file stops after an opening element, so it cannot be parsed as XML.
  const QByteArray broken("<qorconfigurationxml><spec version=\"1\"><data><OPTIONS>");
  WriteBytes(configPath(), broken);
  for (const QStringList& args :
       QList<QStringList>{{QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("OPTIONS\\LOG_VERBOSITY")},
                          {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("OPTIONS\\LOG_VERBOSITY"),
                           QStringLiteral("3")}}) {
    const CtlRun r = Run(args);
    EXPECT_EQ(r.code, Exit::kFailed) << r.all();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Unable to read configuration at ") + configPath())) << r.all();
  }
  // Import stops earlier, with kUsage rather than kFailed. The byte comparison then shows that
  // neither set nor import rewrote the broken file.
  const CtlRun import = Run({QStringLiteral("import"), QStringLiteral("--service")});
  EXPECT_EQ(import.code, Exit::kUsage) << import.all();
  EXPECT_EQ(ReadBytes(configPath()), broken);
}

TEST_F(ConfigCommand, MissingProgramFolderIsReported) {
  // Deleting the temporary program folder leaves the tool with no home; the error must point at
  // M30871_HOME.
  ASSERT_TRUE(home_.remove());
  const CtlRun r = Run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("OPTIONS\\LOG_VERBOSITY")});
  EXPECT_EQ(r.code, Exit::kFailed);
  EXPECT_TRUE(r.err.contains(QStringLiteral("M30871_HOME"))) << r.all();
}

// The set after ENCRYPT_PROTECT_CONFIG is switched on writes a file marked encrypted="True" in
// which the plain value no longer appears. A later get still returns it decrypted.
TEST_F(ConfigCommand, EncryptedConfigurationStaysReadable) {
  CtlRun r = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("OPTIONS\\ENCRYPT_PROTECT_CONFIG"),
                  QStringLiteral("yes")});
  ASSERT_EQ(r.code, 0) << r.all();
  r = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("M30871\\PATH"), QStringLiteral("/plant/secret-folder")});
  ASSERT_EQ(r.code, 0) << r.all();
  const QByteArray file = ReadBytes(configPath());
  EXPECT_TRUE(file.contains("encrypted=\"True\"")) << file.toStdString();
  EXPECT_FALSE(file.contains("secret-folder"));
  r = Run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("M30871\\PATH")});
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_EQ(r.out, QStringLiteral("/plant/secret-folder\n"));
}

TEST_F(ConfigCommand, PasswordProtectionNeedsThePasswordOfBeforeTheChange) {
  const auto set = [this](const QString& key, const QString& value) {
    return Run({QStringLiteral("config"), QStringLiteral("set"), key, value});
  };
  // The password is set while protection is still off. A second change of it already fails, before
  // protection is switched on; then protection is turned on and the protected file is snapshotted.
  ASSERT_EQ(set(QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD"), QStringLiteral("s3cret!")).code, 0);
  EXPECT_EQ(set(QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD"), QStringLiteral("1234")).code, Exit::kFailed);
  ASSERT_EQ(set(QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG"), QStringLiteral("YES")).code, 0);
  const QByteArray protectedFile = ReadBytes(configPath());

  // No password: refused. A wrong one: refused. Neither switching protection off nor replacing
  // the password gets around it.
  CtlRun r = set(QStringLiteral("OPTIONS\\LOG_VERBOSITY"), QStringLiteral("5"));
  EXPECT_EQ(r.code, Exit::kFailed);
  EXPECT_TRUE(r.err.contains(QStringLiteral("password protected"))) << r.all();
  // Run copies configPassword_ into each CtlEnvironment, so every following call carries "wrong"
  // until it is cleared.
  configPassword_ = QStringLiteral("wrong");
  for (const auto& [key, value] :
       QList<std::pair<QString, QString>>{{QStringLiteral("OPTIONS\\LOG_VERBOSITY"), QStringLiteral("5")},
                                          {QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG"), QStringLiteral("NO")},
                                          {QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD"), QStringLiteral("wrong")}}) {
    r = set(key, value);
    EXPECT_EQ(r.code, Exit::kFailed) << key.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Provided Current Password is invalid"))) << r.all();
  }
  // None of the refused attempts may have rewritten the protected file.
  EXPECT_EQ(ReadBytes(configPath()), protectedFile);

  // The right password from a file, then from the environment.
  configPassword_.clear();
  const QString passwordFile = home_.filePath(QStringLiteral("pw.txt"));
  WriteBytes(passwordFile, "s3cret!\n");
  r = Run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("OPTIONS\\LOG_VERBOSITY"), QStringLiteral("5"),
           QStringLiteral("--config-password-file"), passwordFile});
  EXPECT_EQ(r.code, 0) << r.all();
  configPassword_ = QStringLiteral("s3cret!");
  EXPECT_EQ(set(QStringLiteral("OPTIONS\\KEEP_LOGS_FOR"), QStringLiteral("60")).code, 0);
  r = Run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("OPTIONS\\LOG_VERBOSITY")});
  EXPECT_EQ(r.out, QStringLiteral("5\n"));
  // The password itself is never printed.
  r = Run({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD")});
  EXPECT_EQ(r.out, QStringLiteral("*****\n"));
}

}  // namespace
}  // namespace qor::ctl::test
