#pragma once
// ConnectionManager: turns the host connection settings into the OLE DB connection string of the
// root schema QORROOT or of one facility's schema, and prepares a connection with it and the
// configured time-outs (the connection is not opened; see open_connection.h).
//
//   Oracle (type 1):     Provider=P;Persist Security Info=False;Data Source=D;User ID=U;Password=W;
//                        OLE DB Services =-2;Application Name=30871;C
//   SQL Server (type 2): Provider=P;Persist Security Info=False;Data Source=D;Initial Catalog=U;
//                        User ID=QORDBA;Password=W;OLE DB Services =-2;Application Name=30871;C
// with U the user upper-cased (QORROOT or the facility id), W the host schema password and C the
// customization. The provider table (foundation/db/providers.h) decides what the string reaches.
// Created uninitialised (type 1, empty settings, time-outs 0); usable after Init() returns true;
// each Init() replaces all settings. One instance per user, on the program's thread.
#include <QString>
#include <cstdint>

#include "foundation/core/secrets.h"
#include "foundation/db/connection_settings.h"

namespace qor {

class QorConfiguration;

namespace db {
class Connection;
}

class ConnectionManager {
 public:
  static constexpr const char* kRootUser = "QORROOT";
  static constexpr int16_t kOracle = 1;
  static constexpr int16_t kSqlServer = 2;

  // The host schema password comes from the secrets; it is never stored in the configuration.
  explicit ConnectionManager(const Secrets& secrets) : password_(secrets.hostSchemaPassword) {}

  // Takes the database type, provider, data source, customization, persist security info and
  // time-outs of the settings. Catalog, user id and password are not taken: the user is the schema
  // of each connection and the password the host schema password of the secrets. False (and
  // nothing changed) for a type other than 1 or 2, or a blank provider or data source.
  bool Init(const db::ConnectionSettings& settings);

  // Prepares the connection for QORROOT, or for the facility whose file name is given (blanks
  // around it trimmed): connection string, then command and connection time-outs.
  void ConfigCnn4QORROOT(db::Connection& connection) const;
  void ConfigCnn4FACILITY(db::Connection& connection, const QString& facilityFileName) const;

  // The connection string for that user; empty for a database type other than 1 or 2.
  QString BuildConnectionString(const QString& user) const;

  int16_t databaseType() const { return settings_.databaseType; }
  const QString& provider() const { return settings_.provider; }
  const QString& dataSource() const { return settings_.dataSource; }
  const QString& customization() const { return settings_.customization; }
  bool persistSecurityInfo() const { return settings_.persistSecurityInfo; }
  int32_t connectionTimeoutSeconds() const { return settings_.connectionTimeoutSeconds; }
  int32_t commandTimeoutSeconds() const { return settings_.commandTimeoutSeconds; }

 private:
  void configure(db::Connection& connection, const QString& user) const;

  db::ConnectionSettings settings_{.databaseType = kOracle};
  QString password_;
};

// Initialises the manager from the ZINTRA\ZINTRA_CONNECTION_... keys (type, provider, data source,
// customizations, time-out, command time-out), with persist security info False, and stores the
// database type in dbType (the process-wide DbType). False when Init() refuses the settings or a
// number cannot be read (dbType then keeps its value when the type itself was unreadable).
bool InitConnectionManager(ConnectionManager& manager, const QorConfiguration& configuration, int16_t& dbType);

}  // namespace qor
