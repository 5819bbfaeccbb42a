/*
 * Takes the first value of a package's text member and vets it as a folder name.
 * FirstValueOfTextFile reads at most the first 4096 bytes as UTF-8 and passes them to
 * FirstValueOfText; FolderNameProblem answers an empty string only for a usable name.
 */
#include "importer/target/definition_upload/definition_identity.h"

#include <QFile>

namespace qor {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

}  // namespace

std::optional<QString> FirstValueOfText(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  if (n > 0 && text[0] == QChar(0xFEFF)) ++i;  // byte order mark
  while (i < n && (IsBlank(text[i]) || IsLineEnd(text[i]))) ++i;
  // Nothing but blanks and line ends, or an empty text, is no value; a text starting with a comma,
  // such as ",x", gives an empty value instead, which FolderNameProblem then refuses.
  if (i >= n) return std::nullopt;
  if (text[i] == u'"') {
    const qsizetype close = text.indexOf(u'"', i + 1);
    // An unclosed quote runs to the end of its line.
    qsizetype end = close;
    if (end < 0) {
      end = i + 1;
      while (end < n && !IsLineEnd(text[end])) ++end;
    }
    return text.mid(i + 1, end - i - 1);
  }
  qsizetype end = i;
  while (end < n && text[end] != u',' && !IsLineEnd(text[end])) ++end;
  // For "  abc  , def" the leading blanks were skipped, the scan stops at the comma and the
  // trailing blanks are cut, giving "abc".
  qsizetype last = end;
  while (last > i && IsBlank(text[last - 1])) --last;
  return text.mid(i, last - i);
}

std::optional<QString> FirstValueOfTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The value sits at the start; a few kilobytes are plenty.
  return FirstValueOfText(QString::fromUtf8(file.read(4096)));
}

QString FolderNameProblem(const QString& value) {
  if (value.isEmpty()) return QStringLiteral("it is empty");
  if (value == QLatin1String(".")) return QStringLiteral("it is \".\"");
  if (value.contains(u'/') || value.contains(u'\\')) return QStringLiteral("it holds a \"/\" or \"\\\"");
  if (value.contains(QLatin1String(".."))) return QStringLiteral("it holds \"..\"");
  for (const QChar c : value) {
    if (c.category() == QChar::Other_Control) return QStringLiteral("it holds a control character");
  }
  return QString();
}

}  // namespace qor
