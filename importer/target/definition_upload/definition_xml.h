#pragma once
// DefinitionXml: what a package's definition.xml says about the collector kind.
//
//   <anyroot>
//     <g2_server_lu> the 28 elements of kServerLuTags, each once, in any order </g2_server_lu>
//     ... <g2_lu_f_lu> <feature><KEYVALUE/><CURVALUE/><KEY_DESC/></feature> ... </g2_lu_f_lu>
//   </anyroot>
//
// g2_server_lu is a child of the document's root and has exactly those 28 child elements; the
// first g2_lu_f_lu element of the document holds only feature elements, each with exactly the
// three children KEYVALUE, CURVALUE and KEY_DESC. Values are the elements' texts as written
// (entities resolved, nothing trimmed). ReadDefinitionXml() answers nullopt with *why for a file
// that cannot be loaded or breaks any of these rules; the whole file is checked before any row
// is written.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qor {

struct DefinitionFeature {
  QString keyValue;
  QString curValue;
  QString keyDesc;
};

struct DefinitionXml {
  QHash<QString, QString> serverLu;  // tag → text, for every tag of kServerLuTags
  QList<DefinitionFeature> features;

  QString field(const char* tag) const { return serverLu.value(QLatin1String(tag)); }
};

// The children of g2_server_lu.
const QStringList& ServerLuTags();

std::optional<DefinitionXml> ReadDefinitionXml(const QString& path, QString* why);

}  // namespace qor
