#include "importer/source/reader/revision_reader.h"

#include "foundation/datafile/data_payload.h"

namespace qor {

bool RevisionReader::Init(pugi::xml_node data, bool decompress, bool decrypt) {
  data_ = data;
  detail_.clear();
  if (decrypt) {
    if (!DeCrypt()) return false;
  } else if (decompress) {
    if (!DeCompress()) return false;
  }
  return index();
}

bool RevisionReader::unpack(bool decrypt) {
  return datafile::unpackDataElement(data_, decrypt, key_, maxDataBytes_, &detail_);
}

}  // namespace qor
