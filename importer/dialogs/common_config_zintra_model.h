#pragma once
// CommonConfigZintraModel: the host connection dialog ("Connection To Zintra") without its window,
// holding its fields as text.
//
// Load shows the stored settings: "Oracle" for type 1, "Microsoft SQL Server" otherwise; a
// time-out that is not a number shows 15 (connection) or 30 (command). ChooseDatabaseType puts
// the type's provider into the provider field ("OraOLEDB.Oracle" or "SQLNCLI").
// TestConnection ("connect") opens the root schema with the fields as they stand (the time-outs
// as they would be stored; one that is not a number counts as the stored one), with this dialog
// as the progress window's owner, and tells the outcome: "Connection Init Failed" or "Connection
// Error :" + the error text (both titled "Connection test failed"), or "Connection to Zintra was
// successful." titled "Connection successful".
// ApplySettings ("check") stores the fields only after a successful test: the type "1"/"2", the
// texts trimmed, each time-out limited to 1..99; a time-out that is not a number keeps the stored
// value ("Invalid value provided for '<key>'. Will use previous value.", "Validation failed") and
// the field shows it again. A failed test stores nothing: "Unable to apply settings".
// Save ("save") applies, then saves the configuration: "Saved successfully" / "Unable to save
// configuration".
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qor {

class ImporterProgram;

class CommonConfigZintraModel {
 public:
  static constexpr const char* kCaption = "Connection To Zintra";
  static constexpr const char* kFrameCaption = "Zintra Connection Configuration";
  static constexpr const char* kHelpTopic = "12037";
  static constexpr const char* kOracle = "Oracle";
  static constexpr const char* kSqlServer = "Microsoft SQL Server";

  explicit CommonConfigZintraModel(ImporterProgram& program) : program_(program) {}

  static QStringList DatabaseTypes() { return {QLatin1String(kOracle), QLatin1String(kSqlServer)}; }
  // The provider a database type brings along.
  static QString ProviderOf(const QString& databaseType);

  QString dbType = QLatin1String(kSqlServer);
  QString provider;
  QString datasource;
  QString customization;
  QString connection_timeout;
  QString command_timeout;

  bool Load();
  void ChooseDatabaseType(const QString& databaseType);
  bool TestConnection();
  bool ApplySettings();
  bool Check();
  bool Save();

  // The last test's error text ("number - description"); empty after a successful one.
  const QString& lastError() const { return lastError_; }

 private:
  int16_t DatabaseTypeCode() const;
  // The time-out a field would store; the stored one (else fallback) when it is not a number.
  int32_t TimeoutForTest(const QString& field, const char* key, int32_t fallback) const;
  void ApplyTimeout(QString& field, const char* key);

  ImporterProgram& program_;
  QString lastError_;
};

}  // namespace qor
