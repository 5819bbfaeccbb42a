#pragma once
// Helpers of the configuration store over the pugixml tree: key paths as chains of nested
// elements, serialization, and the packing of the <data> element (its children compressed, then
// encrypted with a key text, into its text content) and the reverse.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace qor::config_tree {

// Whether text can be an element name in the file: a letter or '_' first, then letters, digits,
// '_', '-' or '.'. Anything else would make the file unreadable.
bool isValidElementName(const QString& name);

// The element reached from parent along the path components (the first child of each name),
// or an empty node when one is missing.
pugi::xml_node findPath(pugi::xml_node parent, const QStringList& components);
// As findPath, creating each missing element as a new last child.
pugi::xml_node makePath(pugi::xml_node parent, const QStringList& components);

// The text content of an element (its first text child) and its replacement.
QString textOf(pugi::xml_node node);
void setText(pugi::xml_node node, const QString& text);

// Parses bytes into document, keeping a value made only of blanks. On failure *error holds the
// parser's description and the byte offset.
bool parse(const QByteArray& bytes, pugi::xml_document* document, QString* error);

// The document as UTF-8 bytes with a declaration, indented.
QByteArray serialize(const pugi::xml_document& document);

// Packs the children of node into its text: serialized, compressed, encrypted with keyText.
// On failure node is unchanged and *error says why (never quoting the key).
bool packChildren(pugi::xml_node node, const QString& keyText, QString* error);
// Reverses packChildren. On failure node is emptied (no children, no text) and *error says why.
bool unpackChildren(pugi::xml_node node, const QString& keyText, QString* error);

}  // namespace qor::config_tree
