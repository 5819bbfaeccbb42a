#pragma once
// DatalogGenerator: fills a FactoryTalk SE datalog (the project's own SQLite or PostgreSQL one)
// with demo signals (tools/demo_data/demo_signals.h), for demos, tests and benchmarks:
//   - TagTable: a row per signal's tag name unless one is there already (new names get the next
//     free TagIndex);
//   - FloatTable / StringTable: one row per signal and step from `from` up to, not including,
//     `to`, DateAndTime the datalog's own clock, the value SignalSample(signal, time, seed)
//     (a missing sample is no row, a null one a row with a null Val).
// When the datalog keeps local wall time, times that clock never shows (the hour skipped in
// spring) get no rows; the hour repeated in autumn gets one set, as the datalog cannot tell its
// two passes apart anyway.
// Rows of the signals' tags already in the range are never doubled: the generation is refused
// (nothing written) unless `replace` is set, which deletes them first. Everything happens in one
// transaction: it is written whole or not at all (a failure or a stop rolls it back).
// The embedded engine is written through the sqlite3 library on Qt's own handle (Qt's statement
// layer would cost about as much again as the rows), PostgreSQL through multi-row inserts; see
// datalog_row_writer.h.
//
//   DatalogGenerator generator(connection);   // open
//   DatalogGeneration g{GeneratedSignals(200), from, to, 10};
//   const auto result = generator.generate(g);   // nullopt: generator.errorText() says why
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/core/date_time.h"
#include "tools/demo_data/demo_signals.h"

namespace qor::db {
class Connection;
}

namespace qor::ctl {

struct DatalogGeneration {
  QList<demo::Signal> series;
  DateTime from;  // the datalog's own clock
  DateTime to;    // exclusive
  int stepSeconds = 10;
  uint64_t seed = 0;
  bool localTime = true;  // the datalog keeps local wall time (else UTC)
  bool replace = false;   // delete the signals' rows in the range first instead of refusing
};

struct DatalogGenerationResult {
  int tags = 0;
  int newTags = 0;             // TagTable rows added
  int64_t floatRows = 0;       // FloatTable rows written
  int64_t stringRows = 0;      // StringTable rows written
  int64_t nullRows = 0;        // of those, rows with a null value
  int64_t missingSamples = 0;  // samples that are gaps (no row)
  int64_t replacedRows = 0;    // rows deleted first (replace)
  int64_t steps = 0;           // time steps of the range that the datalog's clock shows
  int64_t rows() const { return floatRows + stringRows; }
};

class DatalogGenerator {
 public:
  static constexpr int kMaxStepSeconds = 3600;

  explicit DatalogGenerator(db::Connection& connection) : connection_(connection) {}

  // Told the fraction done now and then; answers false to stop (the transaction is rolled back).
  using Progress = std::function<bool(double done)>;

  // nullopt with errorText() when nothing was written: a database error, rows already there
  // (without replace), a stop, or a connection to another engine than SQLite or PostgreSQL.
  std::optional<DatalogGenerationResult> generate(const DatalogGeneration& generation, const Progress& progress = {});

  const QString& errorText() const { return error_; }
  bool stopped() const { return stopped_; }
  // True when the rows already in the range made the generation refuse.
  bool refusedExistingRows() const { return refusedExisting_; }

 private:
  bool fail(const QString& what);
  bool prepareTags(const DatalogGeneration& g, QList<int>* tagIndex, QList<int>* allIndexes, int* newTags);
  bool checkExisting(const DatalogGeneration& g, const QList<int>& allIndexes, int64_t* replaced);
  bool writeRows(const DatalogGeneration& g, const QList<int>& tagIndex, const Progress& progress,
                 DatalogGenerationResult* result);

  db::Connection& connection_;
  QString error_;
  bool stopped_ = false;
  bool refusedExisting_ = false;
};

}  // namespace qor::ctl
