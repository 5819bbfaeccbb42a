/*
 * Loads definition.xml with pugixml and checks its shape before handing back its values.
 * ReadDefinitionXml finds g2_server_lu below the root element, demands exactly the 28 tags of
 * ServerLuTags, then takes the document's first g2_lu_f_lu and reads each of its element children
 * through ReadFeature. Every refusal sets *why and answers nullopt at once, so a partly read
 * definition is never returned. Element names are compared case-sensitively.
 */
#include "importer/target/definition_upload/definition_xml.h"

#include <QFile>
#include <cstring>
#include <pugixml.hpp>

namespace qor {
namespace {

// Never a null string: an empty element is an empty text, which the database keeps apart from null.
QString TextOf(const pugi::xml_node& element) {
  // pugixml's text() gives an empty string for an element without text; the check still guarantees
  // a non-null QString.
  const QString text = QString::fromUtf8(element.text().get());
  return text.isNull() ? QStringLiteral("") : text;
}

// Counts element children only; text, comments and processing instructions between them are not
// counted.
int ElementCount(const pugi::xml_node& parent) {
  int count = 0;
  for (const pugi::xml_node& child : parent.children()) {
    if (child.type() == pugi::node_element) ++count;
  }
  return count;
}

// number is the 1-based position among g2_lu_f_lu's element children and is used only in *why.
std::optional<DefinitionFeature> ReadFeature(const pugi::xml_node& feature, int number, QString* why) {
  if (std::strcmp(feature.name(), "feature") != 0) {
    *why = QStringLiteral("element %1 of g2_lu_f_lu is <%2>, not <feature>").arg(number).arg(QString::fromUtf8(feature.name()));
    return std::nullopt;
  }
  const int count = ElementCount(feature);
  const pugi::xml_node key = feature.child("KEYVALUE");
  const pugi::xml_node cur = feature.child("CURVALUE");
  const pugi::xml_node desc = feature.child("KEY_DESC");
  // Three elements with all three names found means each appears once: KEYVALUE, CURVALUE,
  // CURVALUE has a count of 3 but no KEY_DESC, so it is refused.
  if (count != 3 || !key || !cur || !desc) {
    *why = QStringLiteral("feature %1 has %2 child elements; KEYVALUE, CURVALUE and KEY_DESC are expected")
               .arg(number)
               .arg(count);
    return std::nullopt;
  }
  return DefinitionFeature{TextOf(key), TextOf(cur), TextOf(desc)};
}

}  // namespace

const QStringList& ServerLuTags() {
  static const QStringList tags{
      QStringLiteral("QUICK_DESC"),       QStringLiteral("COLLECTOR_CONTEXT"),
      QStringLiteral("COLLECTOR_TYPE"),   QStringLiteral("COLLECTOR_COM"),
      QStringLiteral("BROWSER_IMPLEMENTED"),
      QStringLiteral("UD_REQ1"),          QStringLiteral("UD_REQ2"),
      QStringLiteral("UD_REQ3"),          QStringLiteral("UD_REQ4"),
      QStringLiteral("UD_REQ5"),          QStringLiteral("UD_CAPTION1"),
      QStringLiteral("UD_CAPTION2"),      QStringLiteral("UD_CAPTION3"),
      QStringLiteral("UD_CAPTION4"),      QStringLiteral("UD_CAPTION5"),
      QStringLiteral("BROWSER_CHM_ARTICLE_ID"),
      QStringLiteral("BROWSER_REQ1"),     QStringLiteral("BROWSER_REQ2"),
      QStringLiteral("BROWSER_REQ3"),     QStringLiteral("BROWSER_REQ4"),
      QStringLiteral("BROWSER_REQ5"),     QStringLiteral("BROWSER_CAPTION1"),
      QStringLiteral("BROWSER_CAPTION2"), QStringLiteral("BROWSER_CAPTION3"),
      QStringLiteral("BROWSER_CAPTION4"), QStringLiteral("BROWSER_CAPTION5"),
      QStringLiteral("COLLECTOR_DATEADJUST_IMPLEMENTED"),
      QStringLiteral("COLLECTOR_DATEADJUST_CAPTION")};
  return tags;
}

std::optional<DefinitionXml> ReadDefinitionXml(const QString& path, QString* why) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(QFile::encodeName(path).constData());
  if (!parsed) {
    *why = QStringLiteral("definition.xml cannot be read: %1 (at byte %2)")
               .arg(QString::fromUtf8(parsed.description()))
               .arg(parsed.offset);
    return std::nullopt;
  }
  // Only a direct child of the root element counts; a g2_server_lu nested deeper is not found.
  const pugi::xml_node serverLu = document.document_element().child("g2_server_lu");
  if (!serverLu) {
    *why = QStringLiteral("definition.xml has no <g2_server_lu> below its root");
    return std::nullopt;
  }
  const int count = ElementCount(serverLu);
  // With 28 elements required and each of the 28 distinct tags found below, every tag appears
  // exactly once and no other element is present.
  if (count != ServerLuTags().size()) {
    *why = QStringLiteral("<g2_server_lu> has %1 child elements, %2 expected").arg(count).arg(ServerLuTags().size());
    return std::nullopt;
  }
  DefinitionXml definition;
  for (const QString& tag : ServerLuTags()) {
    const pugi::xml_node element = serverLu.child(tag.toLatin1().constData());
    if (!element) {
      *why = QStringLiteral("<g2_server_lu> has no <%1>").arg(tag);
      return std::nullopt;
    }
    definition.serverLu.insert(tag, TextOf(element));
  }

  // find_node walks the whole document depth-first, so the first g2_lu_f_lu in document order is
  // taken wherever it is nested.
  const pugi::xml_node features = document.find_node([](const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), "g2_lu_f_lu") == 0;
  });
  if (!features) {
    *why = QStringLiteral("definition.xml has no <g2_lu_f_lu>");
    return std::nullopt;
  }
  int number = 0;
  // An empty g2_lu_f_lu passes and gives no features.
  for (const pugi::xml_node& child : features.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::optional<DefinitionFeature> feature = ReadFeature(child, ++number, why);
    if (!feature) return std::nullopt;
    definition.features.append(*feature);
  }
  return definition;
}

}  // namespace qor
