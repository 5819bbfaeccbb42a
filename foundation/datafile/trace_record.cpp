/*
 * Builds, writes and reads the trace record. One field table maps each element name to its member
 * and says whether its text passes the writer's escaping. writeTo and readFrom both walk that
 * table, so they handle the same fields in the same order.
 */
#include "foundation/datafile/trace_record.h"

#include "foundation/datafile/datafile_date.h"
#include "foundation/datafile/datafile_format.h"
#include "foundation/datafile/datafile_text.h"
#include "foundation/host/net_info.h"

namespace qor {
namespace {

struct FieldSpec {
  const char* name;
  // A pointer to member, so one loop can read and assign any of the record's fields.
  QString TraceRecord::*member;
  bool escaped;
};

// The order of the fields in the file.
constexpr FieldSpec kFields[] = {
    {"audituser", &TraceRecord::audituser, true},       {"audittimestamp", &TraceRecord::audittimestamp, true},
    {"apptitle", &TraceRecord::apptitle, true},         {"appexename", &TraceRecord::appexename, true},
    {"appversion", &TraceRecord::appversion, true},     {"apppath", &TraceRecord::apppath, true},
    {"netuser", &TraceRecord::netuser, true},           {"ip", &TraceRecord::ip, false},
    {"winversion", &TraceRecord::winversion, false},
};

}  // namespace

TraceRecord TraceRecord::describe(const ProgramIdentity& program, const NetInfo* host, const Clock& clock) {
  TraceRecord t;
  // audituser and apptitle both take the program's title.
  t.audituser = program.title;
  // The clock's current UTC time, in the data-file time-stamp form.
  t.audittimestamp = datafile::formatTimeStamp(clock.nowUtc());
  t.apptitle = program.title;
  t.appexename = program.exeName;
  t.appversion = program.version;
  t.apppath = program.folder;
  // Without a host, netuser, ip and winversion stay empty.
  if (host) {
    t.netuser = host->NetUser();
    t.ip = host->IPAddrs();
    t.winversion = host->WinVersion() + QLatin1Char(' ') + host->WinBuild();
  }
  return t;
}

void TraceRecord::writeTo(pugi::xml_node trace) const {
  pugi::xml_node r = trace.append_child(datafile::kRecord);
  for (const FieldSpec& f : kFields) {
    const QString& value = this->*f.member;
    // Every field gets its own child even when empty, in table order. Escaped fields pass
    // escapeText before pugixml escapes the text again on output.
    r.append_child(f.name).text().set((f.escaped ? datafile::escapeText(value) : value).toUtf8().constData());
  }
}

TraceRecord TraceRecord::readFrom(pugi::xml_node trace) {
  TraceRecord t;
  // Only the first <r> is read. When it is missing, the empty node's children give empty texts, so
  // every field reads as empty.
  const pugi::xml_node r = trace.child(datafile::kRecord);
  for (const FieldSpec& f : kFields) {
    const std::string_view raw = r.child(f.name).child_value();
    const std::string_view plain = datafile::trimmed(raw);
    // Both branches trim. ip and winversion skip the entity undoing, so an "&" in them stays
    // exactly as pugixml returned it.
    t.*f.member = f.escaped ? datafile::readerText(raw) : QString::fromUtf8(plain.data(), qsizetype(plain.size()));
  }
  return t;
}

}  // namespace qor
