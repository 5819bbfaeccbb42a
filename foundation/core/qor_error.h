#pragma once
// QorError: the one error the foundation raises to its callers (the configuration store and
// HashTable). It carries the classic error number and description; text() is
// "number - description", the shape every log line and message box shows.
#include <QString>
#include <stdexcept>

namespace qor {

namespace ErrorNumber {
constexpr int kInvalidProcedureCall = 5;      // HashTable: Remove of an absent key
constexpr int kKeyAlreadyExists = 457;        // HashTable: Add of an existing key
constexpr int kHashTable = 1001;              // HashTable: "Invalid key", "The Hash Table isn't empty"
constexpr int kKeyDoesNotExist = 10781;       // QorConfiguration: undeclared key
}  // namespace ErrorNumber

class QorError : public std::runtime_error {
 public:
  QorError(int number, const QString& description)
      : std::runtime_error(QStringLiteral("%1 - %2").arg(number).arg(description).toStdString()),
        number_(number),
        description_(description) {}

  int number() const { return number_; }
  const QString& description() const { return description_; }
  QString text() const { return QStringLiteral("%1 - %2").arg(number_).arg(description_); }

 private:
  int number_;
  QString description_;
};

}  // namespace qor
