#pragma once
// The world a collector test runs in: a temporary program folder with its live and historical
// folders, a clock the test sets, a logger, silent message boxes, the collector's configuration
// (declared as the programs declare it), a FactoryTalk SE datalog made from the deploy scripts
// (the embedded engine, or PostgreSQL on the run's test cluster) and the source reader itself.
// Rows go into the datalog by their UTC instant and are stored in the datalog's own time
// (local wall time unless the world says UTC); the data files are read back with the importer's
// reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "collector/source/custom_collector_source_reader.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/core/event_pump.h"
#include "foundation/db/connection.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "tests/support/postgres_test_cluster.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qor::test {

enum class DatalogEngine { SQLite, PostgreSQL };
const char* datalogEngineName(DatalogEngine engine);

// One datalog row: the tag's index, its UTC instant, milliseconds and value (null: invalid QVariant).
struct DatalogRow {
  int tagIndex = 0;
  DateTime utc;
  int millitm = 0;
  QVariant value;
};

// A datalog made for one test. Rows are stored with DateAndTime in local wall time (utcToLocal of
// their instant) unless keepsUtc.
class TestDatalog {
 public:
  static std::unique_ptr<TestDatalog> make(DatalogEngine engine, QString* error);
  ~TestDatalog();

  DatalogEngine engine() const { return engine_; }
  QString provider() const;
  const QString& dataSource() const { return dataSource_; }
  const QString& catalog() const { return catalog_; }
  const QString& user() const { return user_; }
  const QString& password() const { return password_; }

  bool keepsUtc = false;
  // Adds TagTable rows; answers the new tag's TagIndex.
  int addTag(const QString& name);
  // Inserts rows into FloatTable or StringTable in one transaction; the naive DateAndTime is
  // given by the row's instant unless naiveTimes supplies one per row.
  void insert(const QString& table, const std::vector<DatalogRow>& rows,
              const std::vector<DateTime>* naiveTimes = nullptr);
  // The datalog goes away (PostgreSQL: no new sessions and every session ended; SQLite: its
  // value tables renamed away) and comes back.
  void goAway();
  void comeBack();
  // Ends every session on the datalog (a server restart) without keeping new ones out.
  void dropSessions();
  // A statement on the test's own session, for checks.
  std::optional<int> countRows(const QString& table);

 private:
  TestDatalog() = default;
  bool execAdmin(const QString& sql);
  db::Connection& session();

  DatalogEngine engine_ = DatalogEngine::SQLite;
  std::shared_ptr<QTemporaryDir> folder_;
  std::optional<PostgresServer> server_;
  QString dataSource_, catalog_, user_, password_;
  std::unique_ptr<db::Connection> session_;
  int nextTagIndex_ = 1;
};

// A data file read back: node -> tag -> records (d, v) in file order.
struct FileRecord {
  QString d, v;
  bool operator==(const FileRecord&) const = default;
};
inline void PrintTo(const FileRecord& r, std::ostream* os) { *os << '{' << r.d.toStdString() << ", " << r.v.toStdString() << '}'; }
struct ReadBackFile {
  bool ok = false;
  QString error;
  QStringList nodes;
  std::map<QString, QStringList> tagsOfNode;
  std::map<std::pair<QString, QString>, std::vector<FileRecord>> records;  // (node, tag)

  const std::vector<FileRecord>& of(const QString& node, const QString& tag) const;
  int recordCount() const;
};
ReadBackFile readDataFile(const QString& path, const QString& dataFileKey);

inline const QString kDataFileKey = QStringLiteral("C0ll-K3y-1");

class CollectorWorld {
 public:
  explicit CollectorWorld(DatalogEngine engine);
  ~CollectorWorld();

  bool ready() const { return datalog != nullptr; }
  QString error;

  QTemporaryDir folder;
  ManualClock clock{DateTime::of(2024, 1, 31, 15, 20)};
  QorLoggerTXT logger{clock, folder.path(), QStringLiteral("m52904")};
  QormsgBoxHandler msgBox;
  QorConfiguration config;
  EventPump events;
  std::vector<std::pair<QString, int>> activity;  // LogActivity lines with their levels
  std::unique_ptr<TestDatalog> datalog;
  std::unique_ptr<CustomCollectorSourceReader> reader;

  QString liveFolder() const { return folder.filePath(QStringLiteral("live")); }
  QString historicalFolder() const { return folder.filePath(QStringLiteral("historical")); }
  QString iniPath() const { return folder.filePath(QStringLiteral("m52904.ini")); }

  void set(const char* key, const QString& value) { config.setItem(QString::fromLatin1(key), value); }
  // The tag keys as the configuration dialog stores them (TAG1.., TAGCOUNT).
  void setTags(const QStringList& keys);
  // The reader made with the world's services (again), Init-ed.
  CustomCollectorSourceReader& makeReader(bool serviceMode = false);
  void writeIni(const QString& text);
  QString iniValue() const;

  // The name the collector gives the file of a UTC hour.
  static QString fileName(const DateTime& utcHour);
  QStringList liveFiles() const;
  bool logged(const QString& line) const;
  // Every activity line at level 0 and 1, for failure messages.
  std::string activityText() const;
  bool loggedStartingWith(const QString& start) const;
};

}  // namespace qor::test
