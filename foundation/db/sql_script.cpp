/*
 * Splits script text into statements in a single left-to-right scan. The scan copies characters
 * into current and flushes it at each ";" found outside quotes, comments and dollar bodies.
 * runSqlScriptFile() reads a file as UTF-8 and executes the resulting statements in order on the
 * connection.
 */
#include "foundation/db/sql_script.h"

#include <QFile>

#include "foundation/db/connection.h"

namespace qor::db {

QStringList splitSqlScript(const QString& script) {
  QStringList statements;
  QString current;
  const int n = static_cast<int>(script.size());
  int i = 0;
  auto flush = [&] {
    const QString s = current.trimmed();
    // Whitespace-only text between two ";" yields no statement.
    if (!s.isEmpty()) statements << s;
    current.clear();
  };
  while (i < n) {
    const QChar c = script[i];
    if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
      while (i < n && script[i] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
      const int end = static_cast<int>(script.indexOf(QLatin1String("*/"), i + 2));
      i = end < 0 ? n : end + 2;
      current += u' ';
      continue;
    }
    if (c == u'\'' || c == u'"') {
      int j = i + 1;
      while (j < n) {
        if (script[j] == c) {
          // A doubled quote is an escaped one, as in 'it''s'. An unclosed quote takes the rest of
          // the script.
          if (j + 1 < n && script[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      current += script.mid(i, j - i + 1);
      i = j + 1;
      continue;
    }
    if (c == u'$') {
      // $tag$ where tag is empty or an identifier.
      int j = i + 1;
      while (j < n && (script[j].isLetterOrNumber() || script[j] == u'_')) ++j;
      // Only a "$" not preceded by a letter, digit or "_" opens a body, so an identifier with "$"
      // in it stays plain text. The body runs to the next identical tag, as in $fn$ ... $fn$.
      if (j < n && script[j] == u'$' && !(i > 0 && (script[i - 1].isLetterOrNumber() || script[i - 1] == u'_'))) {
        const QString tag = script.mid(i, j - i + 1);
        const int end = static_cast<int>(script.indexOf(tag, j + 1));
        const int stop = end < 0 ? n : end + static_cast<int>(tag.size());
        current += script.mid(i, stop - i);
        i = stop;
        continue;
      }
    }
    if (c == u';') {
      flush();
      ++i;
      continue;
    }
    current += c;
    ++i;
  }
  flush();
  return statements;
}

bool runSqlScriptFile(Connection& connection, const QString& path, DbError* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = DbError::make(QStringLiteral("HY000"), QStringLiteral("Cannot read the script %1: %2").arg(path, file.errorString()));
    return false;
  }
  const QStringList statements = splitSqlScript(QString::fromUtf8(file.readAll()));
  for (const QString& statement : statements) {
    if (!connection.execute(statement)) {
      DbError e = connection.lastError();
      // Only the statement's first line, cut to 120 characters, goes into the message.
      e.description += QStringLiteral(" (in %1, at: %2)").arg(path, statement.section(u'\n', 0, 0).left(120));
      *error = e;
      return false;
    }
  }
  return true;
}

}  // namespace qor::db
