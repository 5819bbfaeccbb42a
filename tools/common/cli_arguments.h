#pragma once
// CliArguments: the command line of one tool subcommand, after the words that chose it.
// "--name" is a flag, "--name VALUE" (or "--name=VALUE") an option with one value, and an option
// may take a fixed number of values ("--facility ID NAME") and may be repeatable. Values are taken
// as they stand, even when they start with "-" ("--low -5"). Anything else is positional; "--"
// makes everything after it positional. "--help" and "-h" are always understood.
//
//   const QList<CliOption> options{{"from", 1, false, "DATE", "start of the range"}, {"test", 0}};
//   QString error;
//   auto args = CliArguments::Parse(argv, options, &error);   // nullopt: error says why
//   if (args->has("test")) ... args->value("from") ...
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qor::cli {

struct CliOption {
  QString name;            // without the leading "--"
  int valueCount = 0;      // 0: a flag
  bool repeatable = false;
  QString valueNames;      // for the help text, e.g. "ID NAME"
  QString help;
};

class CliArguments {
 public:
  // nullopt with *error set for an unknown option, a missing value, a value given to a flag or an
  // option given twice that may be given once. A command line asking for help always parses.
  static std::optional<CliArguments> Parse(const QStringList& args, const QList<CliOption>& options, QString* error);

  bool helpRequested() const { return help_; }
  bool has(const QString& name) const;
  // The first value of the option's first occurrence; empty when absent.
  QString value(const QString& name) const;
  // Every occurrence of the option with its values, in command-line order.
  QList<QStringList> occurrences(const QString& name) const;
  const QStringList& positional() const { return positional_; }

 private:
  struct Given {
    QString name;
    QStringList values;
  };
  QList<Given> given_;
  QStringList positional_;
  bool help_ = false;
};

// The options as help text lines: "  --name VALUES   help".
QString OptionsHelp(const QList<CliOption>& options);

}  // namespace qor::cli
