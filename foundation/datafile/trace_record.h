#pragma once
// The trace record: which program on which machine wrote a data file. It is stored as one <r>
// under <trace>, one child element per field in the order below. Every field but ip and
// winversion passes the writer's escaping (datafile_text.h), and a reader undoes it for those.
//   audituser, apptitle  the writing program's title
//   audittimestamp       the moment of writing, local time converted to UTC ("yyyy-mm-ddThh:mm:ssZ")
//   appexename           the executable's name without extension
//   appversion           major.minor.revision
//   apppath              the program's folder
//   netuser, ip          the user the program runs as and the machine's IPv4 address (NetInfo)
//   winversion           NetInfo's WinVersion + " " + WinBuild
#include <QString>
#include <pugixml.hpp>

#include "foundation/core/clock.h"

namespace qor {

class NetInfo;

// What a program says about itself in a trace record.
struct ProgramIdentity {
  QString title;
  QString exeName;
  QString version;  // "major.minor.revision"
  QString folder;
};

struct TraceRecord {
  QString audituser;
  QString audittimestamp;
  QString apptitle;
  QString appexename;
  QString appversion;
  QString apppath;
  QString netuser;
  QString ip;
  QString winversion;

  // The record for a file written now by `program` on the machine `host` describes (host may be
  // null: its fields stay empty).
  static TraceRecord describe(const ProgramIdentity& program, const NetInfo* host, const Clock& clock);

  // Adds <r> with the fields, escaped as the format requires, under the trace element.
  void writeTo(pugi::xml_node trace) const;
  // The fields of the first <r> under the trace element, trimmed and unescaped; absent ones empty.
  static TraceRecord readFrom(pugi::xml_node trace);

  bool operator==(const TraceRecord&) const = default;
};

}  // namespace qor
