#pragma once
// ConnectionString: the OLE DB connection-string grammar the configuration speaks
// ("Provider=SQLNCLI;Data Source=HOST;Initial Catalog=PLANT1;User ID=QORDBA;Password=...;").
// Pairs are separated by ";"; keys compare without regard to case and to blanks around them
// ("OLE DB Services =-2" has the key "OLE DB Services"); a value may be quoted with " or ' (a
// doubled quote stands for itself) so it can hold ";". The first pair with a key wins.
// maskPassword() gives the text to log: every Password/PWD value replaced by "*****".
#include <QList>
#include <QString>
#include <utility>

namespace qor::db {

class ConnectionString {
 public:
  static ConnectionString parse(const QString& text);

  bool contains(const QString& key) const;
  // The value of the first pair with that key, without its quotes; empty when absent.
  QString value(const QString& key) const;
  // Every pair in order, keys trimmed as written, values unquoted.
  const QList<std::pair<QString, QString>>& pairs() const { return pairs_; }

 private:
  QList<std::pair<QString, QString>> pairs_;
};

inline constexpr const char* kMaskedPassword = "*****";

// The connection string with the value of every "Password" and "PWD" key replaced by *****;
// everything else stays exactly as written.
QString maskPassword(const QString& connectionString);

// A description or log text with any "Password=..." / "PWD=..." value masked the same way.
QString maskSecrets(const QString& text);

}  // namespace qor::db
