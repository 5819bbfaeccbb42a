#include "importer/source/reader/revision_reader.h"

#include "foundation/datafile/data_payload.h"

namespace qor {

bool RevisionReader::unpack(bool decrypt) {
  return datafile::unpackDataElement(data_, decrypt, key_, maxDataBytes_, &detail_);
}

}  // namespace qor
