#pragma once
// Definition packages for the upload tests: the sample package that deploy/definition builds,
// its members read and written back with changes (libzip), and edits of its definition.xml.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <pugixml.hpp>
#include <utility>

namespace qor::test {

using PackageMembers = QList<std::pair<QString, QByteArray>>;

// The sample package made by deploy/definition/make_sample_package.sh (once per test process):
// definition 52904-1033-1.0 with three features.
const QString& SamplePackagePath();
const PackageMembers& SampleMembers();

PackageMembers ReadPackage(const QString& path);
// Writes a zip archive with the members in order (deflated); fails the test when it cannot.
void WritePackage(const QString& path, const PackageMembers& members);

QByteArray Member(const PackageMembers& members, const QString& name);
// The members with one replaced (or added at the end) or taken out.
PackageMembers WithMember(PackageMembers members, const QString& name, const QByteArray& bytes);
PackageMembers WithoutMember(PackageMembers members, const QString& name);

// definition.xml changed by edit, which gets the document's g2_server_lu and g2_lu_f_lu elements.
using DefinitionEdit = std::function<void(pugi::xml_node serverLu, pugi::xml_node features)>;
QByteArray EditDefinition(const QByteArray& xml, const DefinitionEdit& edit);
// The sample's members with definition.xml edited.
PackageMembers SampleWithDefinition(const DefinitionEdit& edit);
// Sets one g2_server_lu field's text.
DefinitionEdit SetField(const char* tag, const char* text);

}  // namespace qor::test
