#pragma once
// DatalogRowWriter: appends FloatTable and StringTable rows (DateAndTime, Millitm 0, TagIndex,
// Val) to an open datalog in batches, inside the caller's transaction. Two ways:
//   - the embedded engine: the sqlite3 library on Qt's own connection handle, multi-row
//     statements prepared once; used only when Qt's driver runs on the same sqlite3 library as
//     this program (same version), else Qt's statements below;
//   - any other engine: Qt statements of many rows each (PostgreSQL casts the time text to its
//     timestamp).
// Rows are handed over with the time as "YYYY-MM-DD HH:MM:SS" text that must stay valid until
// the next flush(); a Sample of kind Missing is not a row and must not be handed over.
#include <QString>
#include <memory>

#include "tools/demo_data/demo_signals.h"

namespace qor::db {
class Connection;
}

namespace qor::ctl {

class DatalogRowWriter {
 public:
  // nullptr with *error when the statements cannot be prepared.
  static std::unique_ptr<DatalogRowWriter> make(db::Connection& connection, QString* error);
  virtual ~DatalogRowWriter() = default;

  // Queues one row; writes a batch when one is full. False (errorText()) when that fails.
  virtual bool add(bool stringTable, const char* time, int tagIndex, const demo::Sample& sample) = 0;
  // Writes every queued row.
  virtual bool flush() = 0;
  // "sqlite3" or "Qt": how the rows go in (for the benchmark's label and the log).
  virtual const char* way() const = 0;

  const QString& errorText() const { return error_; }

 protected:
  struct Row {
    const char* time = nullptr;
    int tagIndex = 0;
    demo::Sample sample;
  };
  QString error_;
};

}  // namespace qor::ctl
