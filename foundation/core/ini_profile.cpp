/*
 * Reads and rewrites single values in an INI-style text file by loading the whole file into an
 * IniText of lines, finding the section and key with locate, and writing the whole text back
 * through writeFileAtomically. loadIni records the line end and byte-order mark it found, so
 * toBytes can reproduce them and untouched lines keep their bytes. readString and writeString both
 * reload the file on every call, and the object holds nothing but the path, so each call sees the
 * file as it is on disk.
 */
#include "foundation/core/ini_profile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "foundation/core/atomic_file.h"

namespace qor {
namespace {

// The UTF-8 byte-order mark. It is stripped before decoding and put back on write when the file
// had it.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The file as lines (without their ends), with what is needed to write it back the same way.
struct IniText {
  QStringList lines;
  // loadIni sets this to CRLF when any CRLF appears anywhere in the file, so every line is then
  // written back with CRLF.
  QString lineEnd = QStringLiteral("\n");
  bool bom = false;
};

// nullopt when the file exists but cannot be read; an absent file is an empty text.
std::optional<IniText> loadIni(const QString& path, QString* error) {
  IniText text;
  QFileInfo info(path);
  // An absent file yields no lines. readString then finds no key, and writeString builds the file
  // from scratch.
  if (!info.exists()) return text;
  if (info.isDir()) {
    if (error) *error = QStringLiteral("'%1' is a folder, not a file").arg(path);
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
    return std::nullopt;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
    return std::nullopt;
  }
  if (bytes.startsWith(kUtf8Bom)) {
    text.bom = true;
    bytes.remove(0, kUtf8Bom.size());
  }
  const QString all = QString::fromUtf8(bytes);
  // Empty content, or a BOM alone, leaves lines empty rather than holding one empty line, so
  // toBytes writes back nothing but the BOM.
  if (all.isEmpty()) return text;
  if (all.contains(QStringLiteral("\r\n"))) text.lineEnd = QStringLiteral("\r\n");
  QString body = all;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // One trailing line end is dropped before splitting; otherwise split would add an empty last
  // line, and toBytes would grow the file by a blank line on each write. Example: "a\nb\n" splits
  // into ["a","b"] and is written back as "a\nb\n".
  if (body.endsWith(u'\n')) body.chop(1);
  text.lines = body.split(u'\n');
  return text;
}

QByteArray toBytes(const IniText& text) {
  QString all = text.lines.join(text.lineEnd);
  // A line end always follows the last line, so a file that lacked a final one gains it on the
  // first write.
  if (!text.lines.isEmpty()) all += text.lineEnd;
  QByteArray bytes = all.toUtf8();
  if (text.bom) bytes.prepend(kUtf8Bom);
  return bytes;
}

bool isComment(const QString& trimmed) { return trimmed.startsWith(u';') || trimmed.startsWith(u'#'); }

// The section name of a "[name]" line; nullopt for any other line.
std::optional<QString> sectionOf(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[')) return std::nullopt;
  // Text after the first ']' is ignored, so "[a] ; note" names section "a". A "[" line without ']'
  // is no section.
  const int close = static_cast<int>(t.indexOf(u']'));
  if (close < 0) return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line; nullopt for any other line.
std::optional<QString> keyOf(const QString& line) {
  const QString t = line.trimmed();
  // Comment, blank and bracketed lines are never keys, even when they hold '='.
  if (t.isEmpty() || isComment(t) || t.startsWith(u'[')) return std::nullopt;
  // Only the first '=' splits the line, so a value may itself contain '=': "a = b=c" has key "a"
  // and value "b=c".
  const int eq = static_cast<int>(line.indexOf(u'='));
  if (eq < 0) return std::nullopt;
  return line.left(eq).trimmed();
}

QString valueOf(const QString& line) {
  QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
  // Only one pair of matching quotes at both ends is removed: "\"x\"" gives x, "\"x" stays as it
  // is, and "\"\"" gives an empty value.
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
  return v;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct KeyPlace {
  int sectionLine = -1;  // the "[section]" line; -1 when the section is absent
  int keyLine = -1;      // the key's line; -1 when the key is absent
  int lastEntryLine = -1;  // the last non-blank line of the section (its header when empty)
};

// Scans top to bottom. Only the first matching section counts, and the scan stops at the next
// header after it. lastEntryLine follows non-blank lines, comments included, so a new key lands
// before the blank lines that separate sections. When the key is found the scan returns at once,
// so lastEntryLine is then not final; writeString only uses it when the key is absent. Example:
// ["[S]","a=1","","[T]"] with key b gives sectionLine 0, keyLine -1, lastEntryLine 1.
KeyPlace locate(const QStringList& lines, const QString& section, const QString& key) {
  KeyPlace place;
  bool inSection = false;
  for (int i = 0; i < lines.size(); ++i) {
    if (const auto name = sectionOf(lines[i])) {
      if (inSection) break;  // the section ended
      if (place.sectionLine < 0 && sameName(*name, section)) {
        inSection = true;
        place.sectionLine = place.lastEntryLine = i;
      }
      continue;
    }
    if (!inSection) continue;
    if (!lines[i].trimmed().isEmpty()) place.lastEntryLine = i;
    const auto k = keyOf(lines[i]);
    if (k && sameName(*k, key)) {
      place.keyLine = i;
      return place;
    }
  }
  return place;
}

bool refuse(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

bool hasLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

}  // namespace

std::optional<QString> IniProfile::readString(const QString& section, const QString& key, QString* error) const {
  const auto text = loadIni(path_, error);
  if (!text) return std::nullopt;
  // Names are trimmed here as in writeString, and compare without regard to case, so " key " and
  // "KEY" find the same entry.
  const KeyPlace place = locate(text->lines, section.trimmed(), key.trimmed());
  if (place.keyLine < 0) return std::nullopt;
  return valueOf(text->lines[place.keyLine]);
}

bool IniProfile::writeString(const QString& section, const QString& key, const QString& value, QString* error) {
  const QString s = section.trimmed();
  const QString k = key.trimmed();
  // A ']' inside the name would end the header early, and a line break would split it, so a later
  // read would find a different section.
  if (s.isEmpty() || s.contains(u']') || hasLineBreak(s)) {
    return refuse(error, QStringLiteral("invalid section name '%1'").arg(section));
  }
  // An '=' in the key would move the split point. A leading '[' or comment sign would make the
  // line stop being a key at all.
  if (k.isEmpty() || k.contains(u'=') || k.startsWith(u'[') || isComment(k) || hasLineBreak(k)) {
    return refuse(error, QStringLiteral("invalid key name '%1'").arg(key));
  }
  // A line break in the value would start a new line that is read as another key or section.
  if (hasLineBreak(value)) return refuse(error, QStringLiteral("the value for '%1' holds a line break").arg(key));
  auto text = loadIni(path_, error);
  if (!text) return false;
  const QString entry = k + u'=' + value;
  const KeyPlace place = locate(text->lines, s, k);
  if (place.keyLine >= 0) {
    text->lines[place.keyLine] = entry;
  } else if (place.sectionLine >= 0) {
    // The key goes right after the section's last non-blank line, ahead of the blank lines before
    // the next section.
    text->lines.insert(place.lastEntryLine + 1, entry);
  } else {
    // A blank separator line is added unless the file is empty or already ends in a blank line.
    if (!text->lines.isEmpty() && !text->lines.back().trimmed().isEmpty()) text->lines.append(QString());
    text->lines.append(u'[' + s + u']');
    text->lines.append(entry);
  }
  QString why;
  // The whole text is rewritten. Every other line comes back as loadIni read it, except that all
  // line ends take text->lineEnd.
  if (!writeFileAtomically(path_, toBytes(*text), &why)) {
    return refuse(error, QStringLiteral("cannot write '%1': %2").arg(path_, why));
  }
  return true;
}

}  // namespace qor
