#pragma once
// Shared set-up of the m30871ctl tests: an empty program folder, the tool run in-process with its
// output captured, and the demo plant (data files, embedded host, configuration) on request.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <ostream>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "tools/m30871ctl/ctl_commands.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qor::ctl::test {

struct CtlRun {
  int code = -1;
  QString out;
  QString err;
  // Both streams, for failure messages.
  std::string all() const { return (out + QStringLiteral("\n--- stderr ---\n") + err).toStdString(); }
};

// The demo day the data files cover (UTC); the tests run in UTC.
inline DateTime DemoDay() { return DateTime::of(2026, 3, 4); }

class CtlTest : public ::testing::Test {
 protected:
  CtlTest();
  ~CtlTest() override;

  // Runs "m30871ctl <args>" in-process in the program folder.
  CtlRun Run(const QStringList& args);

  QString home() const { return home_.path(); }
  QString hostFolder() const { return home_.filePath(QStringLiteral("host")); }
  QString dataFolder() const { return home_.filePath(QStringLiteral("data")); }
  QString configPath() const { return home_.filePath(QStringLiteral("m30871.xml")); }
  static QByteArray ReadBytes(const QString& path);
  static void WriteBytes(const QString& path, const QByteArray& bytes);

  // The demo day's data files, an embedded host with PLANT1 and PLANT2 seeded with the demo plant,
  // and the configuration pointing at both (collector 1).
  void MakeDemoPlant();
  // A count from the embedded host: "select count(*) ..." on one of its databases.
  int CountRows(const QString& schema, const QString& sql, const QVariantList& params = {});

  QTemporaryDir home_;
  ManualClock clock_;
  QString configPassword_;
  std::function<bool()> stopRequested_;  // the user's Ctrl+C
  QByteArray savedTz_;
  bool hadTz_ = false;
};

}  // namespace qor::ctl::test
