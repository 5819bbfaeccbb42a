#include "foundation/db/connection_string.h"

namespace qor::db {
namespace {

struct Token {
  QString key;      // trimmed
  QString value;    // unquoted
  int valueStart;   // position of the raw value in the text
  int valueLength;  // length of the raw value (quotes included), up to the ";" or the end
};

// Splits the text into key=value tokens, remembering where each raw value sits so that it can
// be replaced in place. A part without "=" is kept with an empty value.
QList<Token> tokenize(const QString& text) {
  QList<Token> tokens;
  int pos = 0;
  const int n = static_cast<int>(text.size());
  while (pos < n) {
    int eq = pos;
    while (eq < n && text[eq] != u'=' && text[eq] != u';') ++eq;
    if (eq >= n || text[eq] == u';') {
      const QString key = text.mid(pos, eq - pos).trimmed();
      if (!key.isEmpty()) tokens.append({key, QString(), eq, 0});
      pos = eq + 1;
      continue;
    }
    Token t{text.mid(pos, eq - pos).trimmed(), QString(), eq + 1, 0};
    int v = eq + 1;
    while (v < n && text[v] == u' ') ++v;
    if (v < n && (text[v] == u'"' || text[v] == u'\'')) {
      const QChar quote = text[v];
      int i = v + 1;
      QString value;
      while (i < n) {
        if (text[i] == quote) {
          if (i + 1 < n && text[i + 1] == quote) {
            value += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      while (i < n && text[i] != u';') ++i;
      t.value = value;
      t.valueLength = i - t.valueStart;
      pos = i + 1;
    } else {
      int end = v;
      while (end < n && text[end] != u';') ++end;
      t.value = text.mid(eq + 1, end - eq - 1).trimmed();
      t.valueLength = end - t.valueStart;
      pos = end + 1;
    }
    tokens.append(t);
  }
  return tokens;
}

bool isPasswordKey(const QString& key) {
  return key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
}

}  // namespace

ConnectionString ConnectionString::parse(const QString& text) {
  ConnectionString cs;
  for (const Token& t : tokenize(text)) cs.pairs_.append({t.key, t.value});
  return cs;
}

bool ConnectionString::contains(const QString& key) const {
  const QString k = key.trimmed();
  for (const auto& [name, value] : pairs_) {
    if (name.compare(k, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString ConnectionString::value(const QString& key) const {
  const QString k = key.trimmed();
  for (const auto& [name, value] : pairs_) {
    if (name.compare(k, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

QString maskPassword(const QString& connectionString) {
  QString out = connectionString;
  const QList<Token> tokens = tokenize(connectionString);
  // Replace from the end so earlier positions stay valid.
  for (auto it = tokens.crbegin(); it != tokens.crend(); ++it) {
    if (isPasswordKey(it->key)) out.replace(it->valueStart, it->valueLength, QLatin1String(kMaskedPassword));
  }
  return out;
}

QString maskSecrets(const QString& text) {
  // Free text (an error description) may quote a connection string anywhere: look for the keys
  // themselves and mask up to the next ";" or end of line.
  QString out = text;
  for (const QLatin1String key : {QLatin1String("Password="), QLatin1String("PWD=")}) {
    int from = 0;
    while (true) {
      const int at = static_cast<int>(out.indexOf(key, from, Qt::CaseInsensitive));
      if (at < 0) break;
      const int start = at + static_cast<int>(key.size());
      int end = start;
      while (end < out.size() && out[end] != u';' && out[end] != u'\n' && out[end] != u'\r') ++end;
      out.replace(start, end - start, QLatin1String(kMaskedPassword));
      from = start + static_cast<int>(qstrlen(kMaskedPassword));
    }
  }
  return out;
}

}  // namespace qor::db
