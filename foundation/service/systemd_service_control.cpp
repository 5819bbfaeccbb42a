/*
 * Implements ServiceControl by running program_, a systemctl command, once for each call. query
 * and send both check the unit name, build the host arguments and call run under one deadline.
 * Each then maps the way the process ended, its exit code and known error phrases to an outcome
 * with a reason. query reads LoadState, ActiveState and FreezerState, and stateOfUnit maps them
 * onto the service state codes.
 */
#include "foundation/service/systemd_service_control.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <algorithm>

namespace qor {

// ending starts as NotStarted, so a process that never starts comes back that way without the
// field being set; exitCode, out and err are filled only after a finish or a crash.
struct SystemdServiceControl::Run {
  enum class Ending { Finished, NotStarted, TimedOut, Crashed };
  Ending ending = Ending::NotStarted;
  int exitCode = -1;
  QString out;
  QString err;       // standard error, lines joined, trimmed
  QString startError;
};

namespace {

// The time allowed for a killed process to be reaped; it is not counted against the deadline.
constexpr int kKillWaitMs = 1000;
// Error texts and unexpected answers are cut to 400 characters so log lines stay bounded.
constexpr int kReasonLimit = 400;

// A name systemctl would expand as a pattern, resolve as a path or choke on: never passed on.
QString unitNameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("empty service name");
  for (const QChar c : name) {
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char(']'))
      return QStringLiteral("'%1' is a pattern, not a service name").arg(name);
    if (c == QLatin1Char('/')) return QStringLiteral("'%1' is a path, not a service name").arg(name);
    // A control character is reported without quoting the name, so the log line carries none of
    // it.
    if (c.category() == QChar::Other_Control) return QStringLiteral("the service name holds a control character");
  }
  return QString();
}

bool isLocalComputer(const QString& computer) {
  // Empty, ".", "localhost" and this machine's host name, compared without regard to case, all
  // mean no --host argument.
  return computer.isEmpty() || computer == QLatin1String(".") ||
         computer.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
         computer.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

bool isHostName(const QString& computer) {
  // A leading '-' would be read as an option. Otherwise only ASCII letters and digits and . - _ @
  // : are allowed, which covers forms such as user@host.
  if (computer.startsWith(QLatin1Char('-'))) return false;
  for (const QChar c : computer) {
    const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('.') || c == QLatin1Char('-') ||
                    c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char(':');
    if (!ok) return false;
  }
  return true;
}

// What systemctl says when it cannot reach systemd or is not let in.
bool saysNoManager(const QString& err) {
  // These phrases are matched without regard to case against standard error, which run collects
  // with LC_ALL=C.
  static const char* const kSigns[] = {"failed to connect",      "not been booted with systemd", "access denied",
                                       "permission denied",      "authentication required",      "connection refused",
                                       "transport endpoint is not connected"};
  for (const char* sign : kSigns)
    if (err.contains(QLatin1String(sign), Qt::CaseInsensitive)) return true;
  return false;
}

bool saysInvalidName(const QString& err) {
  return err.contains(QLatin1String("not valid"), Qt::CaseInsensitive) ||
         err.contains(QLatin1String("invalid unit name"), Qt::CaseInsensitive);
}

QHash<QString, QString> properties(const QString& out) {
  QHash<QString, QString> values;
  // Only "key=value" lines with a non-empty key count; a later duplicate key replaces an earlier
  // one.
  for (const QString& line : out.split(QLatin1Char('\n'))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return values;
}

}  // namespace

SystemdServiceControl::SystemdServiceControl(QString program, int timeoutMs)
    : program_(std::move(program)), timeoutMs_(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs) {}

int32_t SystemdServiceControl::stateOfUnit(const QString& activeState, const QString& freezerState) {
  // Example: active with FreezerState "frozen" gives 7 (kPaused); active with an empty
  // FreezerState gives 4 (kRunning).
  if (activeState == QLatin1String("active")) {
    if (freezerState == QLatin1String("frozen")) return ServiceState::kPaused;
    if (freezerState == QLatin1String("freezing")) return ServiceState::kPausePending;
    if (freezerState == QLatin1String("thawing")) return ServiceState::kContinuePending;
    return ServiceState::kRunning;
  }
  // A failed unit counts as Stopped and reloading shows as ContinuePending; any other state gives
  // kUnknown.
  if (activeState == QLatin1String("inactive") || activeState == QLatin1String("failed")) return ServiceState::kStopped;
  if (activeState == QLatin1String("activating")) return ServiceState::kStartPending;
  if (activeState == QLatin1String("deactivating")) return ServiceState::kStopPending;
  if (activeState == QLatin1String("reloading")) return ServiceState::kContinuePending;
  return ServiceState::kUnknown;
}

bool SystemdServiceControl::hostArguments(const QString& computer, QStringList* arguments, QString* reason) const {
  QString name = computer.trimmed();
  while (name.startsWith(QLatin1Char('\\'))) name.remove(0, 1);  // "\\PLANT2" names a computer too
  *arguments = {QStringLiteral("--no-pager"), QStringLiteral("--no-ask-password")};
  if (isLocalComputer(name)) return true;
  if (!isHostName(name)) {
    *reason = QStringLiteral("'%1' is not a computer name").arg(computer);
    return false;
  }
  arguments->prepend(QStringLiteral("--host=") + name);
  return true;
}

SystemdServiceControl::Run SystemdServiceControl::run(const QStringList& arguments) const {
  Run result;
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // messages we can recognise
  env.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
  process.setProcessEnvironment(env);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setProgram(program_);
  process.setArguments(arguments);

  // One deadline covers both starting and finishing, so the total wait stays near timeoutMs_;
  // std::max keeps each wait at least 1 ms once the deadline has passed.
  const QDeadlineTimer deadline(timeoutMs_);
  process.start();
  if (!process.waitForStarted(std::max<int>(1, static_cast<int>(deadline.remainingTime())))) {
    result.startError = process.errorString();
    if (process.state() != QProcess::NotRunning) {  // started too late to count
      process.kill();
      process.waitForFinished(kKillWaitMs);
      result.ending = Run::Ending::TimedOut;
    }
    return result;
  }
  if (!process.waitForFinished(std::max<int>(1, static_cast<int>(deadline.remainingTime())))) {
    process.kill();
    process.waitForFinished(kKillWaitMs);
    result.ending = Run::Ending::TimedOut;
    return result;
  }
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError()).simplified().left(kReasonLimit);
  result.exitCode = process.exitCode();
  // A crash is told apart from a normal exit, because Qt's exitCode has no meaning after a crash.
  result.ending = process.exitStatus() == QProcess::CrashExit ? Run::Ending::Crashed : Run::Ending::Finished;
  return result;
}

ServiceQuery SystemdServiceControl::query(const QString& computer, const QString& service) {
  const QString unit = service.trimmed();
  if (const QString problem = unitNameProblem(unit); !problem.isEmpty())
    return {ServiceQueryOutcome::NotFound, ServiceState::kUnknown, problem};
  QStringList arguments;
  QString reason;
  if (!hostArguments(computer, &arguments, &reason)) return {ServiceQueryOutcome::NoManager, ServiceState::kUnknown, reason};
  // "--" ends the options, so a name that starts with '-' is taken as a unit.
  arguments << QStringLiteral("show") << QStringLiteral("--property=LoadState,ActiveState,FreezerState")
            << QStringLiteral("--") << unit;

  const Run r = run(arguments);
  switch (r.ending) {
    case Run::Ending::NotStarted:
      return {ServiceQueryOutcome::NoManager, ServiceState::kUnknown,
              QStringLiteral("cannot run %1: %2").arg(program_, r.startError)};
    case Run::Ending::TimedOut:
      return {ServiceQueryOutcome::QueryFailed, ServiceState::kUnknown,
              QStringLiteral("%1 gave no answer within %2 ms").arg(program_).arg(timeoutMs_)};
    case Run::Ending::Crashed:
      return {ServiceQueryOutcome::QueryFailed, ServiceState::kUnknown, QStringLiteral("%1 ended abnormally").arg(program_)};
    case Run::Ending::Finished: break;
  }
  // A non-zero exit is sorted by its standard error: connection or permission wording gives
  // NoManager, an invalid name gives NotFound, and anything else gives QueryFailed. With no error
  // text, the exit code becomes the reason.
  if (r.exitCode != 0) {
    const QString why = r.err.isEmpty() ? QStringLiteral("%1 ended with code %2").arg(program_).arg(r.exitCode) : r.err;
    if (saysNoManager(r.err)) return {ServiceQueryOutcome::NoManager, ServiceState::kUnknown, why};
    if (saysInvalidName(r.err)) return {ServiceQueryOutcome::NotFound, ServiceState::kUnknown, why};
    return {ServiceQueryOutcome::QueryFailed, ServiceState::kUnknown, why};
  }

  const QHash<QString, QString> values = properties(r.out);
  const QString load = values.value(QStringLiteral("LoadState"));
  const QString active = values.value(QStringLiteral("ActiveState"));
  // An answer without LoadState, or without the ActiveState key at all, cannot be read; an empty
  // ActiveState value is still accepted.
  if (load.isEmpty() || !values.contains(QStringLiteral("ActiveState")))
    return {ServiceQueryOutcome::QueryFailed, ServiceState::kUnknown,
            QStringLiteral("unexpected answer from %1: %2").arg(program_, r.out.simplified().left(kReasonLimit))};
  // A unit whose file was removed while it ran is still "not-found" but very much there.
  const bool gone = active.isEmpty() || active == QLatin1String("inactive") || active == QLatin1String("failed");
  // Example: LoadState=not-found with ActiveState=inactive is NotFound, while not-found with
  // active is still Ok and Running.
  if (load == QLatin1String("not-found") && gone)
    return {ServiceQueryOutcome::NotFound, ServiceState::kUnknown, QStringLiteral("systemd knows no unit ") + unit};
  return {ServiceQueryOutcome::Ok, stateOfUnit(active, values.value(QStringLiteral("FreezerState"))), QString()};
}

ServiceCommandResult SystemdServiceControl::send(ServiceCommand command, const QString& computer,
                                                 const QString& service) {
  const QString unit = service.trimmed();
  if (const QString problem = unitNameProblem(unit); !problem.isEmpty()) return {false, problem};
  QStringList arguments;
  QString reason;
  if (!hostArguments(computer, &arguments, &reason)) return {false, reason};
  switch (command) {
    // --no-block makes start and stop return once the job is queued instead of waiting for the
    // unit; freeze and thaw are sent without it.
    case ServiceCommand::Start: arguments << QStringLiteral("--no-block") << QStringLiteral("start"); break;
    case ServiceCommand::Stop: arguments << QStringLiteral("--no-block") << QStringLiteral("stop"); break;
    case ServiceCommand::Pause: arguments << QStringLiteral("freeze"); break;
    case ServiceCommand::Continue: arguments << QStringLiteral("thaw"); break;
  }
  arguments << QStringLiteral("--") << unit;

  const Run r = run(arguments);
  switch (r.ending) {
    case Run::Ending::NotStarted: return {false, QStringLiteral("cannot run %1: %2").arg(program_, r.startError)};
    case Run::Ending::TimedOut:
      return {false, QStringLiteral("%1 gave no answer within %2 ms").arg(program_).arg(timeoutMs_)};
    case Run::Ending::Crashed: return {false, QStringLiteral("%1 ended abnormally").arg(program_)};
    case Run::Ending::Finished: break;
  }
  // As in query, standard error is the reason, or else the exit code; no error phrases are matched
  // here.
  if (r.exitCode != 0)
    return {false, r.err.isEmpty() ? QStringLiteral("%1 ended with code %2").arg(program_).arg(r.exitCode) : r.err};
  return {true, QString()};
}

}  // namespace qor
