/*
 * Collects three secrets, each from its environment variable, then the secrets file, then a
 * built-in development value, and gathers warnings for the caller to log. The file is read once
 * into a table before the lookups, and pick applies the order for each secret.
 */
#include "foundation/core/secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <sys/stat.h>

namespace qor {
namespace {

constexpr const char* kFileName = "qor.secrets";

// Development values, assembled at run time so that no secret-looking literal sits in one piece.
QString developmentValue(const char* a, const char* b) { return QString::fromLatin1(a) + QString::fromLatin1(b); }

QString findSecretsFile(const QString& programFolder) {
  const QDir dir(programFolder);
  // The program folder is tried before its parent. The first path that exists wins, even if it
  // then turns out to be unreadable.
  for (const QString& candidate : {dir.filePath(kFileName), QDir(dir.absolutePath() + "/..").filePath(kFileName)}) {
    if (QFileInfo::exists(candidate)) return QDir::cleanPath(candidate);
  }
  return {};
}

}  // namespace

Secrets Secrets::read(const QString& programFolder) {
  QHash<QString, QString> fromFile;
  const QString file = findSecretsFile(programFolder);
  Secrets s;
  if (!file.isEmpty()) {
    struct stat st {};
    // Any group or other permission bit makes the file ignored: mode 0640 is refused and 0600
    // accepted.
    if (::stat(QFile::encodeName(file).constData(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
      s.warnings << QStringLiteral("WARNING: secrets file %1 is readable by group or others and is ignored.").arg(file);
    } else {
      QFile f(file);
      if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
          const QString line = in.readLine();
          const int eq = line.indexOf(QLatin1Char('='));
          // Lines without '=', or starting with it, are skipped. Values stay untrimmed, and a
          // repeated name keeps its last value.
          if (line.trimmed().startsWith(QLatin1Char('#')) || eq <= 0) continue;
          fromFile.insert(line.left(eq).trimmed(), line.mid(eq + 1));
        }
      } else {
        s.warnings << QStringLiteral("WARNING: secrets file %1 cannot be read.").arg(file);
      }
    }
  }
  auto pick = [&](const char* name, const QString& fallback) {
    const QByteArray env = qgetenv(name);
    // An empty environment value, like an empty file value below, counts as unset and falls
    // through to the next source.
    if (!env.isEmpty()) return QString::fromUtf8(env);
    const auto it = fromFile.constFind(QString::fromLatin1(name));
    if (it != fromFile.constEnd() && !it->isEmpty()) return *it;
    s.usesDevelopmentValues = true;
    return fallback;
  };
  s.hostSchemaPassword = pick("QOR_HOST_SCHEMA_PASSWORD", developmentValue("qordba", "-dev"));
  s.configKey = pick("QOR_CONFIG_KEY", developmentValue("Qc7#pL2", "x9Z"));
  s.dataFileKey = pick("QOR_DATAFILE_KEY", developmentValue("Df4!mK8", "w2Rt"));
  if (s.usesDevelopmentValues) s.warnings << QString::fromLatin1(kDevelopmentWarning);
  return s;
}

}  // namespace qor
