/*
 * Copies a RecordView's nine UTF-8 views into owned QStrings and gives a field back by its
 * one-letter element name.
 */
#include "importer/source/reader/data_file_record.h"

namespace qor {
namespace {

QString text(std::string_view v) { return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())); }

}  // namespace

DataFileRecord DataFileRecord::from(const RecordView& r) {
  return {text(r.d), text(r.v), text(r.x), text(r.s), text(r.t), text(r.q), text(r.u), text(r.c), text(r.a)};
}

QString DataFileRecord::value(const QString& name) const {
  // Empty or longer names such as "dd" give the empty text, as does an unknown letter.
  if (name.size() != 1) return QString();
  switch (name.at(0).unicode()) {
    case 'd': return d;
    case 'v': return v;
    case 'x': return x;
    case 's': return s;
    case 't': return t;
    case 'q': return q;
    case 'u': return u;
    case 'c': return c;
    case 'a': return a;
    default: return QString();
  }
}

}  // namespace qor
