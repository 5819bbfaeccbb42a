#pragma once
// ImporterValues: the importer's process-wide values that host access reads and sets, one per
// program (ImporterProgram keeps them with CurrentSource):
//   DbType             1 Oracle, 2 SQL Server; 0 until a connection manager has been initialised.
//                      Set explicitly by whoever initialises a connection manager
//                      (InitHostConnectionManager), never as a side effect elsewhere.
//   AuditUserOverride  the designated collector's write-as user, set at the start of every import.
#include <QString>
#include <cstdint>

#include "foundation/core/date_time.h"

namespace qor {

class ConnectionManager;
class QorConfiguration;

class ImporterValues {
 public:
  int16_t DbType() const { return dbType_; }
  void setDbType(int16_t value) { dbType_ = value; }

  const QString& AuditUserOverride() const { return auditUserOverride_; }
  void setAuditUserOverride(const QString& value) { auditUserOverride_ = value; }
  // AuditUserOverride when set, else "VIA_M30871".
  QString AuditUserName() const;

  // A date as an SQL literal of the host's dialect (DbType 1: TO_DATE('05-Mar-2026 01:05:07 PM',
  // 'dd-Mon-yyyy HH:MI:SS AM'); 2: '2026-03-05 13:05:07'); empty for any other type.
  QString SqlDateLiteral(const DateTime& date) const;

 private:
  int16_t dbType_ = 0;
  QString auditUserOverride_;
};

// InitConnectionManager (connection_manager.h) for the program: the database type it reads from
// the configuration becomes the program's DbType (kept when the type itself cannot be read).
bool InitHostConnectionManager(ConnectionManager& manager, const QorConfiguration& configuration,
                               ImporterValues& values);

}  // namespace qor
