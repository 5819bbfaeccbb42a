#pragma once
// The records a data file reader hands out.
//
// RecordView: one <r> as UTF-8 views into the reader's parsed document, each text trimmed and
// with the writer's escaping undone. No copy is made; the views stay valid until the reader is
// given another file or destroyed. Revision-3 records fill d, v and x; revision-2 records fill
// all nine fields (a is carried but means nothing).
//
// DataFileRecord: the same record as owned texts, for callers that keep records beyond the
// reader's life; value(name) gives a field by its element name ("d", "v", ...).
#include <QString>
#include <string_view>

namespace qor {

struct RecordView {
  std::string_view d, v, x;
  std::string_view s, t, q, u, c, a;  // revision 2 only
};

struct DataFileRecord {
  QString d, v, x;
  QString s, t, q, u, c, a;  // revision 2 only

  static DataFileRecord from(const RecordView& view);
  // The field with that element name; the empty text for any other name.
  QString value(const QString& name) const;
  bool operator==(const DataFileRecord&) const = default;
};

}  // namespace qor
