/*
 * Parses a command line against a table of options and builds aligned help text from that table.
 * Parse first scans for --help or -h before any '--'; if one is found, it returns at once with
 * only the help flag set. Otherwise it walks the arguments left to right. Plain words and
 * everything after '--' become positional. '--name' or '--name=value' is looked up in the table
 * and takes its values inline or from the arguments that follow. An unknown, repeated or
 * short-valued option fills error and yields no result. has, value and occurrences then answer
 * from the recorded options in order.
 */
#include "tools/common/cli_arguments.h"

#include <algorithm>

namespace qor::cli {
namespace {

const CliOption* Find(const QList<CliOption>& options, const QString& name) {
  auto it = std::find_if(options.begin(), options.end(), [&](const CliOption& o) { return o.name == name; });
  return it == options.end() ? nullptr : &*it;
}

bool AsksForHelp(const QStringList& args) {
  for (const QString& a : args) {
    if (a == QLatin1String("--")) return false;
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) return true;
  }
  return false;
}

}  // namespace

std::optional<CliArguments> CliArguments::Parse(const QStringList& args, const QList<CliOption>& options,
                                                QString* error) {
  CliArguments result;
  if (AsksForHelp(args)) {
    result.help_ = true;
    return result;
  }
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--")) {
      result.positional_ += args.mid(i + 1);
      break;
    }
    if (!arg.startsWith(QLatin1String("--")) || arg.size() == 2) {
      result.positional_.append(arg);
      continue;
    }
    QString name = arg.mid(2);
    std::optional<QString> inlineValue;
    // Splits at the first '=': '--out=a=b' gives name 'out' and value 'a=b', and '--out=' gives an
    // empty value.
    if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
      inlineValue = name.mid(eq + 1);
      name.truncate(eq);
    }
    const CliOption* option = Find(options, name);
    if (!option) {
      *error = QStringLiteral("Unknown option --%1").arg(name);
      return std::nullopt;
    }
    if (!option->repeatable && result.has(name)) {
      *error = QStringLiteral("Option --%1 is given more than once").arg(name);
      return std::nullopt;
    }
    Given given{name, {}};
    if (inlineValue) {
      // An inline value serves only options that take exactly one value.
      if (option->valueCount != 1) {
        *error = option->valueCount == 0 ? QStringLiteral("Option --%1 takes no value").arg(name)
                                         : QStringLiteral("Option --%1 needs %2 values: %3")
                                               .arg(name)
                                               .arg(option->valueCount)
                                               .arg(option->valueNames);
        return std::nullopt;
      }
      given.values.append(*inlineValue);
    } else {
      // Example: args '--pair x' with valueCount 2 at i = 0 gives 0 + 2 >= 2, an error. The
      // arguments that follow are taken as values even when they start with '--'.
      if (i + option->valueCount >= args.size()) {
        *error = QStringLiteral("Option --%1 needs %2").arg(name, option->valueNames.isEmpty() ? QStringLiteral("a value")
                                                                                                : option->valueNames);
        return std::nullopt;
      }
      given.values = args.mid(i + 1, option->valueCount);
      i += option->valueCount;
    }
    result.given_.append(given);
  }
  return result;
}

bool CliArguments::has(const QString& name) const {
  return std::any_of(given_.begin(), given_.end(), [&](const Given& g) { return g.name == name; });
}

QString CliArguments::value(const QString& name) const {
  for (const Given& g : given_) {
    // The first occurrence wins, and an option given with no values yields an empty string from
    // QList::value.
    if (g.name == name) return g.values.value(0);
  }
  return QString();
}

QList<QStringList> CliArguments::occurrences(const QString& name) const {
  QList<QStringList> result;
  for (const Given& g : given_) {
    if (g.name == name) result.append(g.values);
  }
  return result;
}

QString OptionsHelp(const QList<CliOption>& options) {
  QStringList heads;
  qsizetype width = 0;
  for (const CliOption& o : options) {
    heads.append(QStringLiteral("  --") + o.name + (o.valueNames.isEmpty() ? QString() : QLatin1Char(' ') + o.valueNames));
    width = std::max(width, heads.last().size());
  }
  QString text;
  for (qsizetype i = 0; i < options.size(); ++i) {
    // Help lines up in columns three spaces past the longest head.
    text += heads[i].leftJustified(width + 3) + options[i].help + QLatin1Char('\n');
  }
  return text;
}

}  // namespace qor::cli
