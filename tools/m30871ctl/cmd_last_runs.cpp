// m30871ctl last-runs: the "Last Run Dates" of the designated collector, and setting one.
#include "foundation/core/qor_error.h"
#include "common/importer_config_keys.h"
#include "importer/core/lastrun/common_last_run_read_write.h"
#include "common/interface_id.h"
#include "tools/m30871ctl/ctl_commands.h"
#include "tools/m30871ctl/ctl_program.h"
#include "tools/m30871ctl/host_session.h"

namespace qor::ctl {
namespace {

// The header row of the table. It also fixes the number of columns that PrintTable sizes, eight.
const QStringList kColumns{QStringLiteral("Facility"),    QStringLiteral("Facility ID"), QStringLiteral("Last Run Date"),
                           QStringLiteral("Audit User"),  QStringLiteral("Workstation"), QStringLiteral("Netuser"),
                           QStringLiteral("IP"),          QStringLiteral("Local Path")};

// Rows of text as a table with aligned columns.
void PrintTable(QTextStream& out, const QList<QStringList>& rows) {
  // One width per header column, so a row may have at most kColumns.size() cells.
  QList<qsizetype> widths(kColumns.size(), 0);
  for (const QStringList& row : rows) {
    // Each width is the longest cell in that column over all rows, header row included.
    for (qsizetype c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const QStringList& row : rows) {
    QString line;
    // Every cell except the last is padded to its column width plus two. For example, with column
    // widths 8 and 11, "Facility" becomes 10 characters and the second column starts at position
    // 10.
    for (qsizetype c = 0; c < row.size(); ++c) line += (c + 1 < row.size() ? row[c].leftJustified(widths[c] + 2) : row[c]);
    // trimmed drops the padding that is left behind when a row ends in empty cells.
    out << line.trimmed() << Qt::endl;
  }
}

}  // namespace

const CommandInfo kLastRuns{
    QStringLiteral("last-runs"),
    QStringLiteral("[--set FACILITY \"YYYY-MM-DD HH:MM:SS\"]"),
    QStringLiteral("Shows the last run dates of the designated collector (%1), or sets one.")
        .arg(QLatin1String(ImporterKeys::kG2ServerInterfaceId)),
    QStringLiteral("A service import starts each facility at its last run date (or at\n"
                   "%1 when it has none) and stores the end of what it\n"
                   "imported. Setting a date earlier makes the next service import repeat the period; the audit\n"
                   "columns of the row are left as they are. The facility must be listed in the host.")
        .arg(QLatin1String(ImporterKeys::kDefaultLastRun)),
    {{QStringLiteral("set"), 2, false, QStringLiteral("FACILITY DATE"), QStringLiteral("store this last run date")}},
    0};

// Without --set, prints one row per facility listed in the host. With --set, stores one date after
// checking that the facility is listed.
int RunLastRuns(const QStringList& args, const CtlEnvironment& env) {
  int code = Exit::kOk;
  const auto parsed = ParseCommand(kLastRuns, args, env, &code);
  if (!parsed) return code;
  std::optional<DateTime> newDate;
  QString facilityToSet;
  if (parsed->has(QStringLiteral("set"))) {
    // Only the first --set occurrence is read; it gives the facility and the date.
    const QStringList set = parsed->occurrences(QStringLiteral("set")).front();
    // Upper-cased to match the form in which host init stores facility ids.
    facilityToSet = set[0].trimmed().toUpper();
    newDate = DateTime::parseAny(set[1]);
    // The date is checked before the program starts, so a malformed date fails without opening
    // anything.
    if (!newDate) return Fail(env, kLastRuns, QStringLiteral("the date must be \"YYYY-MM-DD HH:MM:SS\""), Exit::kUsage);
  }
  CtlProgram program(env);
  if (!program.Start(CommandLineForLog(kLastRuns, args))) return Exit::kFailed;
  int32_t interfaceId = 0;
  try {
    // DesignatedInterfaceId reads the configuration and may throw QorError, which is reported as a
    // failure.
    interfaceId = DesignatedInterfaceId(program.config());
  } catch (const QorError& e) {
    return Fail(env, kLastRuns, e.text());
  }
  if (interfaceId == 0) {
    return Fail(env, kLastRuns,
                QStringLiteral("no collector is designated: %1 is 0 or not a number")
                    .arg(QLatin1String(ImporterKeys::kG2ServerInterfaceId)));
  }
  HostSession host(program);
  // OpenRoot reports its own failure, so only the exit code is returned here.
  if (!host.OpenRoot()) return Exit::kFailed;
  QList<HostFacility> facilities;
  QString why;
  if (!host.ReadFacilities(&facilities, &why)) return Fail(env, kLastRuns, why);

  // One record object serves every facility; its interface id selects this collector's rows.
  CommonLastRunReadWrite record;
  record.setInterfaceID(interfaceId);
  if (newDate) {
    // The facility is compared exactly against the upper-cased argument, and a date is only stored
    // for a listed facility.
    const bool listed = std::any_of(facilities.begin(), facilities.end(),
                                    [&](const HostFacility& f) { return f.id == facilityToSet; });
    if (!listed) return Fail(env, kLastRuns, QStringLiteral("facility '%1' is not listed in the host").arg(facilityToSet));
    if (!record.SetLastRunDate(facilityToSet, *newDate, host.root())) {
      return Fail(env, kLastRuns, QStringLiteral("the last run date could not be stored: ") + record.lastError().text());
    }
    const QString line = QStringLiteral("Last run date of facility %1 for collector %2 set to %3")
                             .arg(facilityToSet)
                             .arg(interfaceId)
                             .arg(newDate->toText(DateFormat::Sql));
    // The change is written to the importer's activity at level 0 and printed to standard output.
    program.importer().LogActivity(line, 0);
    program.out() << line << Qt::endl;
    return Exit::kOk;
  }

  QList<QStringList> rows{kColumns};
  for (const HostFacility& f : facilities) {
    // There are three cases. A stored row gives a full line. A failed read with an error set stops
    // the command. A failed read with no error means the facility has no last run yet, so its row
    // shows name and id with the other cells empty.
    if (record.ReadLastRunInfo(f.id, host.root())) {
      rows.append({f.name, f.id, record.LastRun().toText(DateFormat::Sql), record.AuditUser(), record.WorkStation(),
                   record.NetUser(), record.IP(), record.LocalPath()});
    } else if (record.lastError().isSet()) {
      return Fail(env, kLastRuns, QStringLiteral("g2_server_run cannot be read: ") + record.lastError().text());
    } else {
      rows.append({f.name, f.id, QString(), QString(), QString(), QString(), QString(), QString()});
    }
  }
  program.out() << "Last run dates for collector " << interfaceId << ":" << Qt::endl;
  PrintTable(program.out(), rows);
  return Exit::kOk;
}

}  // namespace qor::ctl
