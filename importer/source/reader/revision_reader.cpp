/*
 * Prepares a revision reader on a data element. Init unpacks the element as the flags ask and then
 * hands off to the revision's own index; shared helpers convert name lists to QStrings and run the
 * unpacking.
 */
#include "importer/source/reader/revision_reader.h"

#include "foundation/datafile/data_payload.h"

namespace qor {

bool RevisionReader::Init(pugi::xml_node data, bool decompress, bool decrypt) {
  data_ = data;
  detail_.clear();
  // When decrypt is set, decompress is not acted on separately.
  if (decrypt) {
    if (!DeCrypt()) return false;
  } else if (decompress) {
    if (!DeCompress()) return false;
  }
  return index();
}

QStringList RevisionReader::texts(const std::vector<std::string>& utf8) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(utf8.size()));
  for (const std::string& t : utf8) list << QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
  return list;
}

bool RevisionReader::unpack(bool decrypt) {
  return datafile::unpackDataElement(data_, decrypt, key_, maxDataBytes_, &detail_);
}

}  // namespace qor
