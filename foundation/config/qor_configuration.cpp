/*
 * Keeps every declared setting as text in a hash store under an upper-case backslash key path, and
 * moves the store to and from one XML file. ReadConfig first creates a default file through
 * save(DefaultFile) when none exists, then has loadXml parse the file and validateXmlFormat check
 * its shape and decrypt the <data> children in place. xmlToTreeHash then copies values into
 * declared keys only. save always builds a fresh document from the store, may pack the <data>
 * children, keeps an undecryptable file aside, and replaces the file atomically. changeWasMade_
 * and fileUndecryptable_ carry state between reads and saves.
 */
#include "foundation/config/qor_configuration.h"

#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>
#include <string_view>

#include "foundation/config/config_tree.h"
#include "foundation/core/atomic_file.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {
namespace {

// Written as the root by save and required exactly by validateXmlFormat, so both must stay the
// same.
constexpr const char* kRootName = "qorconfigurationxml";
constexpr const char* kUndecryptableSuffix = ".undecryptable";

QString banner() { return QStringLiteral(">>>") + QString(62, u'-'); }

// An error text of the file layer, with the file it is about.
QString aboutFile(const QString& error, const QString& path) { return error + QStringLiteral(" (") + path + u')'; }

// "OPTIONS\LOG_VERBOSITY" gives {"OPTIONS", "LOG_VERBOSITY"}, one element per component. Empty
// parts are kept, so "A\\B" yields a blank component that treeHashToXml rejects.
QStringList componentsOf(const QString& key) { return key.split(u'\\'); }

// Passwords kept as settings (a source login, the configuration password) stay out of the log.
bool isPasswordKey(const QString& key) { return key.section(u'\\', -1).endsWith(QStringLiteral("PASSWORD")); }

// Counts direct children with that name only, so validateXmlFormat can demand exactly one <spec>
// and one <data>.
int countChildren(pugi::xml_node parent, const char* name) {
  int n = 0;
  for (pugi::xml_node child = parent.child(name); child; child = child.next_sibling(name)) ++n;
  return n;
}

QorError keyDoesNotExist(const QString& upperKey) {
  return QorError(ErrorNumber::kKeyDoesNotExist,
                  QStringLiteral("Key does not exist in TreeHash (KB10781): ") + upperKey);
}

}  // namespace

QorConfiguration::QorConfiguration(const QString& configurationKey) : configKey_(configurationKey) {
  store_.SetSize(kStoreHashSize);
}

void QorConfiguration::DefineTree(const QString& treePath, const QString& defaultValue) {
  const QString key = treePath.toUpper().trimmed();
  // The check runs before the add, so the first default declared for a key wins. A path that is
  // blank after trimming is ignored.
  if (key.isEmpty() || store_.Exists(key)) return;
  store_.Add(key, defaultValue);
}

// The key is not upper-cased here, so "options\x" is false even when "OPTIONS\X" is declared.
bool QorConfiguration::ItemExists(const QString& key) const { return !key.isEmpty() && store_.Exists(key); }

QString QorConfiguration::item(const QString& key) const {
  // Upper-cased but not trimmed, so " OPTIONS\X" misses the key. An empty key throws without a
  // lookup.
  const QString upper = key.toUpper();
  const QString* value = upper.isEmpty() ? nullptr : store_.find(upper);
  if (!value) throw keyDoesNotExist(upper);
  return *value;
}

void QorConfiguration::setItem(const QString& key, const QString& value) {
  const QString upper = key.toUpper();
  QString* stored = upper.isEmpty() ? nullptr : store_.find(upper);
  if (!stored) throw keyDoesNotExist(upper);
  *stored = value;
  // Set even when the new value equals the old one.
  changeWasMade_ = true;
}

bool QorConfiguration::ReadConfig() {
  // A path naming a directory counts as missing and triggers default creation.
  if (path_.isEmpty() || !QFileInfo(path_).isFile()) {
    log(QStringLiteral("Configuration file does not exist at ") + path_, 0);
    log(QStringLiteral("Attempting to create a default configuration file..."), 0);
    // DefaultFile mode skips encryption and the undecryptable copy, so the default file is always
    // plain.
    if (!save(SaveMode::DefaultFile)) {
      log(QStringLiteral("Unable to create default configuration file in QorConfiguration.ReadConfig()."), 0);
      return false;
    }
    log(QStringLiteral("Default configuration file successfully created."), 0);
  }
  pugi::xml_document document;
  if (!loadXml(&document)) {
    log(QStringLiteral("LoadXML() failed in QorConfiguration.ReadConfig()."), 0);
    return false;
  }
  bool undecryptable = false;
  // A file that cannot be decrypted still passes here; only the undecryptable flag reports it.
  if (!validateXmlFormat(&document, &undecryptable)) {
    log(QStringLiteral("ValidateXMLFormat failed in QorConfiguration.ReadConfig()."), 0);
    return false;
  }
  // validateXmlFormat has already decrypted <data> in place, so this reads plain children.
  xmlToTreeHash(document.document_element().child("data"));
  fileUndecryptable_ = undecryptable;
  changeWasMade_ = false;
  return true;
}

bool QorConfiguration::SaveConfig() { return save(SaveMode::Normal); }

void QorConfiguration::dumpConfiguration() const {
  // Returns before walking the store when level-2 lines would be dropped anyway.
  if (!log_ || log_->verbosity() < 2) return;
  log(banner(), 2);
  log(QStringLiteral("Configuration Settings :"), 2);
  store_.forEach([this](const QString& key, const QString& value) {
    // An empty password is shown as empty, so a missing value stays visible.
    const bool masked = !value.isEmpty() && isPasswordKey(key);
    log(key + QStringLiteral(" : ") + (masked ? QStringLiteral("*****") : value), 2);
  });
  log(banner(), 2);
}

bool QorConfiguration::save(SaveMode mode) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child(kRootName);
  pugi::xml_node spec = root.append_child("spec");
  spec.append_attribute("version") = "1";
  // The attribute handle is kept so it can be switched to "True" only after packing succeeds.
  pugi::xml_attribute encrypted = spec.append_attribute("encrypted");
  encrypted = "False";
  config_tree::setText(spec, QString::fromLatin1(kSpecAddress));
  pugi::xml_node data = root.append_child("data");
  // A key that cannot be an element path aborts here, before any file is touched.
  if (!treeHashToXml(data)) return false;

  if (mode == SaveMode::Normal && encryptData_) {
    QString error;
    // On failure the save goes on with the plain tree rather than failing.
    if (config_tree::packChildren(data, configKey_, &error)) {
      encrypted = "True";
    } else {
      log(QStringLiteral("EncyptTree() failed in QorConfiguration.SaveConfig(). "
                         "Will have to save without requested encyption."), 2);
    }
  }
  // Settings this program could not decrypt are still someone's settings: keep them before replacing.
  if (mode == SaveMode::Normal && fileUndecryptable_ && !keepUndecryptableFile()) return false;

  QString error;
  // The whole document is serialized and handed over in one piece; a failed write leaves the old
  // file in place.
  const bool written = !path_.isEmpty() && writeFileAtomically(path_, config_tree::serialize(document), &error);
  if (!written) {
    logXmlFailure(QStringLiteral("XMLTree.SaveXML returned 0 in QorConfiguration.SaveXML()"),
                  path_.isEmpty() ? QStringLiteral("no configuration file path is set")
                                  : aboutFile(error, path_));
    return false;  // ChangeWasMade stays set, so the caller can try again
  }
  // In DefaultFile mode the flags are left alone; ReadConfig clears changeWasMade_ after it reads
  // the new file.
  if (mode == SaveMode::Normal) {
    changeWasMade_ = false;
    fileUndecryptable_ = false;
  }
  return true;
}

bool QorConfiguration::loadXml(pugi::xml_document* document) const {
  QFile file(path_);
  QString details;
  // Open, read and parse errors all lead to the same logged block, each with its own details.
  if (!file.open(QIODevice::ReadOnly)) {
    details = aboutFile(file.errorString(), path_);
  } else {
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      details = aboutFile(file.errorString(), path_);
    } else if (config_tree::parse(bytes, document, &details)) {
      return true;
    }
  }
  logXmlFailure(QStringLiteral("DocumentRoot.LoadXmlFile returned 0 in QorConfiguration.LoadXML()"), details);
  return false;
}

bool QorConfiguration::validateXmlFormat(pugi::xml_document* document, bool* undecryptable) const {
  const pugi::xml_node root = document->document_element();
  // A document with no element has an empty root name and fails here.
  if (std::string_view(root.name()) != kRootName) return false;
  if (countChildren(root, "spec") != 1 || countChildren(root, "data") != 1) return false;
  const pugi::xml_node spec = root.child("spec");
  // A missing version attribute reads as "" and fails.
  if (std::string_view(spec.attribute("version").value()) != "1") return false;
  // Only the exact text "True" means encrypted; "true" or a missing attribute are read as plain.
  if (std::string_view(spec.attribute("encrypted").value()) == "True") {
    QString error;
    if (!config_tree::unpackChildren(root.child("data"), configKey_, &error)) {
      log(QStringLiteral("Failed to decrypt XML data in QorConfiguration.ValidateXMLformat()"), 0);
      log(QStringLiteral("    Details: ") + error, 2);
      *undecryptable = true;
    }
  }
  return true;
}

void QorConfiguration::xmlToTreeHash(pugi::xml_node data) {
  // A key whose element is missing keeps its current value; the tree is only read.
  for (const QString& key : store_.Keys()) {
    const pugi::xml_node node = config_tree::findPath(data, componentsOf(key));
    // find cannot return null here because the key came from Keys().
    if (node) *store_.find(key) = config_tree::textOf(node);
  }
}

bool QorConfiguration::treeHashToXml(pugi::xml_node data) const {
  bool ok = true;
  store_.forEach([&](const QString& key, const QString& value) {
    // forEach cannot be stopped from the lambda, so once a key fails every remaining entry is
    // skipped.
    if (!ok) return;
    const QStringList components = componentsOf(key);
    for (const QString& name : components) {
      if (config_tree::isValidElementName(name)) continue;
      log(QStringLiteral("TreeHashToXML() failed in QorConfiguration.SaveConfig(): the key ") + key +
              QStringLiteral(" cannot be written as an element path."), 0);
      ok = false;
      return;
    }
    const pugi::xml_node node = config_tree::makePath(data, components);
    // An empty value still creates its element path, just with no text.
    if (!value.isEmpty()) config_tree::setText(node, value);
  });
  return ok;
}

bool QorConfiguration::keepUndecryptableFile() const {
  // With no file on disk there is nothing to preserve.
  if (!QFileInfo(path_).isFile()) return true;
  QString target = path_ + QLatin1String(kUndecryptableSuffix);
  // Probes "<path>.undecryptable", then ".undecryptable.1", ".2" and so on, and takes the first
  // free name.
  for (int n = 1; QFileInfo::exists(target); ++n) {
    target = path_ + QLatin1String(kUndecryptableSuffix) + u'.' + QString::number(n);
  }
  // Copied rather than renamed, so the original stays in place until the atomic write replaces it.
  if (!QFile::copy(path_, target)) {
    log(QStringLiteral("Unable to keep the undecryptable configuration file as ") + target +
            QStringLiteral("; the configuration was not saved."), 0);
    return false;
  }
  log(QStringLiteral("The configuration file could not be decrypted when it was read; it was kept as ") + target +
          QStringLiteral(" before saving."), 0);
  return true;
}

void QorConfiguration::logXmlFailure(const QString& what, const QString& details) const {
  log(banner(), 2);
  log(what, 2);
  log(QStringLiteral("    Details:"), 2);
  log(details, 2);
  log(banner(), 2);
}

void QorConfiguration::log(const QString& message, int level) const {
  if (log_) log_->WriteLog(message, level);
}

}  // namespace qor
