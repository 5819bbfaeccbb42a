#pragma once
// A stand-in for the systemctl program: a shell script in a temporary folder that records its
// arguments (one a line) and then does whatever the test wrote into it.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace qor::test {

class FakeSystemctl {
 public:
  QString path() const { return dir_.filePath(QStringLiteral("systemctl")); }
  QString argumentsFile() const { return dir_.filePath(QStringLiteral("arguments")); }

  // body: shell commands run after the arguments are recorded.
  void write(const QString& body) const {
    QFile file(path());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argumentsFile() + "'\n" + body + "\n").toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // A systemctl that prints out on standard output, err on standard error and ends with code.
  void answer(const QString& out, const QString& err = QString(), int code = 0) const {
    const QString outFile = dir_.filePath(QStringLiteral("out"));
    const QString errFile = dir_.filePath(QStringLiteral("err"));
    save(outFile, out);
    save(errFile, err);
    write(QStringLiteral("cat '%1'\ncat '%2' >&2\nexit %3").arg(outFile, errFile).arg(code));
  }
  bool ran() const { return QFile::exists(argumentsFile()); }
  QStringList arguments() const {
    QFile file(argumentsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
  }

 private:
  static void save(const QString& path, const QString& text) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
  }

  QTemporaryDir dir_;
};

}  // namespace qor::test
