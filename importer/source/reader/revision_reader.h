#pragma once
// RevisionReader: what the data file reader front needs from the reader of one revision. It
// works on the <data> element of a loaded document, which the front keeps alive; it undoes
// encryption and compression in place and then indexes the records for fast lookups.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/datafile/datafile_date.h"
#include "importer/source/reader/data_file_record.h"

namespace qor {

class RevisionReader {
 public:
  RevisionReader(const QString& dataFileKey, qint64 maxDataBytes) : key_(dataFileKey), maxDataBytes_(maxDataBytes) {}
  virtual ~RevisionReader() = default;
  RevisionReader(const RevisionReader&) = delete;
  RevisionReader& operator=(const RevisionReader&) = delete;

  // Keeps the data element, unpacks it as the flags say (decryption first: the writer compressed
  // before it encrypted) and indexes it. False with errorDetail() set when the data cannot be
  // unpacked or indexed.
  bool Init(pugi::xml_node data, bool decompress, bool decrypt);
  // Decrypts the data element's text with the data-file key, then decompresses it.
  bool DeCrypt() { return unpack(true); }
  // Decompresses the data element's text back into its child elements.
  bool DeCompress() { return unpack(false); }

  virtual int32_t RecordCount() const = 0;
  // The records of one node and tag, in file order, as views (data_file_record.h). False when
  // the node cannot be chosen; true with no records when the node lacks the tag.
  virtual bool recordsOf(std::string_view server, std::string_view tag, std::vector<RecordView>* out) = 0;
  // The node names of the file, in file order; the tag identifiers of one node, in file order
  // (an empty list for a node the file lacks). Valid until the next Init.
  virtual const std::vector<std::string>& nodeIds() const = 0;
  virtual const std::vector<std::string>& tagIds(std::string_view node) const = 0;
  // The same as texts.
  QStringList nodes() const { return texts(nodeIds()); }
  QStringList tags(std::string_view node) const { return texts(tagIds(node)); }

  // The time-stamp conversions of the format (datafile_date.h), the same in both revisions.
  static DateTime convXML2Date(const QString& text, bool* ok) { return datafile::parseTimeStamp(text, ok); }
  static QString convXML2DateSTR(const QString& text, bool* ok) { return datafile::timeStampFields(text, ok); }

  const QString& errorDetail() const { return detail_; }

 protected:
  // Indexes the unpacked data element; false with detail_ set when it cannot be read.
  virtual bool index() = 0;

  pugi::xml_node data_;
  QString detail_;

 private:
  static QStringList texts(const std::vector<std::string>& utf8);
  bool unpack(bool decrypt);

  QString key_;
  qint64 maxDataBytes_;
};

}  // namespace qor
