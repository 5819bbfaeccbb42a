#pragma once
// QordataXMLReader: opens one data file of the collector, validates it, undoes its compression
// and encryption and hands out the records of a node and tag. It delegates by revision to
// QordataXMLr1 (revision 2) or QordataXMLr3 (revision 3).
//
// The file is parsed once, straight from disk, and its nodes and tags are indexed; records are
// handed out as views into the parsed document (recordsOf) or as owned texts (GetDataByTag).
// Every text is trimmed and has the writer's escaping undone (datafile_text.h).
//
// A file that cannot be read (missing, empty, too large, not XML, invalid, unreadable revision,
// a repeated node, a damaged or wrongly keyed data text) makes InitFile false: LastError() holds
// the failure text of the format, ErrorDetail() the underlying reason where there is one, and
// ErrorText() both together for a log line. Nothing of a failed file stays loaded.
//
// One reader per file load; it may be kept (for a cache of parsed files) and moved, not copied.
// Not thread-safe.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/date_time.h"
#include "foundation/datafile/datafile_format.h"
#include "foundation/datafile/trace_record.h"
#include "importer/source/reader/data_file_record.h"

namespace qor {

class QorLoggerTXT;
class RevisionReader;

class QordataXMLReader {
 public:
  // Bounds that keep a crafted or damaged file from exhausting memory.
  struct Limits {
    qint64 maxFileBytes = qint64(1) << 30;  // the file on disk
    qint64 maxDataBytes = qint64(1) << 30;  // the data element once decompressed
  };

  explicit QordataXMLReader(const QString& dataFileKey);
  QordataXMLReader(const QString& dataFileKey, Limits limits);
  ~QordataXMLReader();
  QordataXMLReader(QordataXMLReader&&) noexcept;
  QordataXMLReader& operator=(QordataXMLReader&&) noexcept;

  const Limits& limits() const { return limits_; }

  // Receives "Generic Exception ..." lines of unexpected failures (level 0); may be null.
  void setLogHandler(QorLoggerTXT* logger) { log_ = logger; }

  // Opens, validates and prepares one file; true when its records can be read.
  bool InitFile(const QString& path);

  // The records of node `server` and tag `tag` as owned texts, in file order (index 0 is the
  // first record). Revision 3: an empty server means the file's only node; false when the file
  // holds several nodes or lacks the one named. Revision 2: an empty server matches any node;
  // false when the tag exists but not for that node. A node without the tag gives true and no
  // records. False as well when no file is open.
  bool GetDataByTag(const QString& server, const QString& tag, std::vector<DataFileRecord>* records);
  // The same as views into the document (no copy); valid until the next InitFile or destruction.
  bool recordsOf(std::string_view server, std::string_view tag, std::vector<RecordView>* records);

  // The node names of the file in file order (nodes with an empty name left out).
  QStringList nodes() const;
  // The tag identifiers of one node in file order (see GetDataByTag for the empty node).
  QStringList tags(const QString& node) const;
  // The same as UTF-8 texts, without a copy; valid until the next InitFile or destruction.
  const std::vector<std::string>& nodeIds() const;
  const std::vector<std::string>& tagIds(std::string_view node) const;

  // Revision 2: the number of r elements under data; revision 3: the number of s elements.
  int32_t RecordCount() const { return recordCount_; }
  int32_t Revision() const { return revision_; }
  datafile::Mode mode() const { return mode_; }
  datafile::Context context() const { return context_; }
  QString collector() const { return collector_; }
  const QString& filePath() const { return path_; }
  // The writer's identification from <trace>.
  TraceRecord Trace() const;

  const QString& LastError() const { return lastError_; }
  const QString& ErrorDetail() const { return detail_; }
  QString ErrorText() const;

  // The date of a time-stamp text ("yyyy-mm-ddThh:mm:ssZ", fields carry over when out of range);
  // *ok false and the zero date when refused or when no revision 2 or 3 file is open.
  DateTime convXML2Date(const QString& text, bool* ok) const;
  // The same check; the fields joined by "_" ("2026_12_09_14_05_00"); empty when refused.
  QString convXML2DateSTR(const QString& text, bool* ok) const;

 private:
  bool load(const QString& path);
  bool prepare();
  // Takes copies: the texts may belong to what reset() destroys.
  bool fail(QString error, QString detail = QString());
  void reset();
  bool fileOpen() const { return revisionReader_ != nullptr; }

  QString key_;
  Limits limits_;
  QorLoggerTXT* log_ = nullptr;

  std::unique_ptr<pugi::xml_document> document_;
  pugi::xml_node data_;
  std::unique_ptr<RevisionReader> revisionReader_;
  int32_t revision_ = 0;
  datafile::Mode mode_ = datafile::Mode::Plain;
  datafile::Context context_ = datafile::Context::Raw;
  QString collector_;
  int32_t recordCount_ = 0;
  QString path_;
  QString lastError_;
  QString detail_;
};

}  // namespace qor
