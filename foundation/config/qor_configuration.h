#pragma once
// QorConfiguration: every setting of a program as text under an upper-case key path
// ("OPTIONS\LOG_VERBOSITY"), persisted in one XML file:
//   <qorconfigurationxml>
//     <spec version="1" encrypted="False">knowledge-base address</spec>
//     <data><OPTIONS><LOG_VERBOSITY>2</LOG_VERBOSITY>...</OPTIONS>...</data>
//   </qorconfigurationxml>
// Only declared keys exist: DefineTree declares a key with its default (first declaration wins);
// ReadConfig copies the values of declared keys from the file (a missing file is first created
// with the defaults; elements of undeclared keys are ignored); SaveConfig writes every declared
// key, in the store's enumeration order, replacing the file atomically (a failed write leaves the
// old file intact). With EncryptData the children of <data> are compressed and then encrypted
// with the configuration key; a file that cannot be decrypted leaves every key at its current
// value, and before such a file is first overwritten it is kept beside it as
// "<path>.undecryptable" (".undecryptable.N" when that name is taken) so no stored setting is lost.
// A key with a component that cannot be an element name (blank, "1ST", "A B") fails the save
// with a log line naming it; nothing is written.
// item() and setItem() on an undeclared key raise QorError 10781. The configuration key never
// reaches the file, the log or an error text; dumpConfiguration masks values of keys whose last
// component ends in "PASSWORD".
// Calling order: construct, setLogHandler, setPath, DefineTree for every key, ReadConfig, then
// item/setItem and SaveConfig. Without a log handler the messages are dropped.
// One instance per program, used from its main thread only.
#include <QString>
#include <QStringList>

#include "foundation/config/hash_table.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace qor {

class QorLoggerTXT;

class QorConfiguration {
 public:
  // The knowledge-base address written as the content of <spec>.
  static constexpr const char* kSpecAddress = "https://support.example.invalid/instantkb/article.aspx?id=10770";
  static constexpr int32_t kStoreHashSize = 4096;

  // configurationKey: the text the data tree is encrypted with (Secrets::configKey); both
  // programs must use the same one. An empty key makes encryption and decryption fail.
  explicit QorConfiguration(const QString& configurationKey = QString());

  QString path() const { return path_; }
  void setPath(const QString& path) { path_ = path.trimmed(); }
  QorLoggerTXT* logHandler() const { return log_; }
  void setLogHandler(QorLoggerTXT* logger) { log_ = logger; }
  void setConfigurationKey(const QString& key) { configKey_ = key; }
  bool EncryptData() const { return encryptData_; }
  void setEncryptData(bool value) { encryptData_ = value; }
  bool ChangeWasMade() const { return changeWasMade_; }
  void setChangeWasMade(bool value) { changeWasMade_ = value; }

  // Declares a key (upper-cased and trimmed) with its default; an already declared key keeps
  // its value and default. An empty path declares nothing.
  void DefineTree(const QString& treePath, const QString& defaultValue);
  // Whether the key, compared exactly as given (no upper-casing), is declared.
  bool ItemExists(const QString& key) const;
  // Value of a declared key (the key is upper-cased, not trimmed); QorError 10781 otherwise.
  QString item(const QString& key) const;
  // Replaces the value of a declared key and sets ChangeWasMade, even when the value is the
  // same; QorError 10781 (and no change) otherwise.
  void setItem(const QString& key, const QString& value);
  // Every declared key in enumeration order (the order of the file and of the dump).
  QStringList Keys() const { return store_.Keys(); }

  // Loads the file into the store, creating a default file first when none exists. False when
  // the file cannot be created, loaded or has the wrong shape (the store keeps its values).
  // True with the keys unchanged when the data cannot be decrypted. Clears ChangeWasMade on True.
  bool ReadConfig();
  // Writes every declared key to the file. On success clears ChangeWasMade and returns True;
  // on failure returns False, leaves the old file intact and ChangeWasMade as it was.
  bool SaveConfig();
  // At logger verbosity 2 or more, logs every key and value at level 2.
  void dumpConfiguration() const;

 private:
  enum class SaveMode { Normal, DefaultFile };
  bool save(SaveMode mode);
  bool loadXml(pugi::xml_document* document) const;
  bool validateXmlFormat(pugi::xml_document* document, bool* undecryptable) const;
  void xmlToTreeHash(pugi::xml_node data);
  bool treeHashToXml(pugi::xml_node data) const;
  bool keepUndecryptableFile() const;
  void logXmlFailure(const QString& what, const QString& details) const;
  void log(const QString& message, int level) const;

  QString path_;
  QString configKey_;
  QorLoggerTXT* log_ = nullptr;
  HashTable<QString> store_;
  bool encryptData_ = false;
  bool changeWasMade_ = false;
  bool fileUndecryptable_ = false;  // the file on disk holds data the last read could not decrypt
};

}  // namespace qor
