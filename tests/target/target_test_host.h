#pragma once
// A host for the target-side tests: the embedded engine in a temporary folder or PostgreSQL on the
// run's test cluster, made from the deploy scripts, with a configuration whose ZINTRA keys reach
// it, a settable clock and a HostContext whose log lines the test can read.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <ostream>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/core/secrets.h"
#include "foundation/db/connection.h"
#include "importer/target/host_context.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qor::test {

enum class HostEngine { SQLite, PostgreSQL };

const char* HostEngineName(HostEngine engine);
// For parameterised suites: "SQLite" / "PostgreSQL".
struct HostEngineNamer {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return HostEngineName(info.param);
  }
};

class TargetTestHost {
 public:
  // A fresh host with the facilities (upper-cased by the provisioner); nullptr and error on failure.
  static std::unique_ptr<TargetTestHost> Make(HostEngine engine, const QStringList& facilities, QString* error);

  HostEngine engine() const { return engine_; }
  QorConfiguration& config() { return *config_; }
  ManualClock& clock() { return clock_; }
  QString auditUser = QStringLiteral("VIA_M30871");
  bool serviceMode = true;

  HostContext Context();
  // Every line logged through a context, as "<level>|<line>".
  const QStringList& logLines() const { return log_; }
  bool Logged(const QString& fragment) const;
  void ClearLog() { log_.clear(); }
  // Points the configuration at a data source that cannot be reached, and back.
  void BreakDataSource();
  void RestoreDataSource();
  // PostgreSQL: ends every server session on the facility's database, as a server restart would.
  void TerminateFacilitySessions(const QString& facilityId);

  // Open connections made the way the importer makes them; nullptr when they cannot be opened.
  std::unique_ptr<db::Connection> Root();
  std::unique_ptr<db::Connection> Facility(const QString& facilityId);
  // One statement on the root schema or a facility; fails the test when it fails.
  void RootExec(const QString& sql, const QVariantList& params = {});
  void FacilityExec(const QString& facilityId, const QString& sql, const QVariantList& params = {});
  // The first column of the first row (an invalid QVariant when there is none).
  QVariant RootValue(const QString& sql, const QVariantList& params = {});
  QVariant FacilityValue(const QString& facilityId, const QString& sql, const QVariantList& params = {});

 private:
  TargetTestHost() = default;

  HostEngine engine_ = HostEngine::SQLite;
  std::shared_ptr<QTemporaryDir> folder_;
  std::unique_ptr<QorConfiguration> config_;
  Secrets secrets_;
  ImporterValues values_;  // DbType and the audit user of every context
  QString dataSource_;
  QString databasePrefix_;
  ManualClock clock_;
  QStringList log_;
};

}  // namespace qor::test
