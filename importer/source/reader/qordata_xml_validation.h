#pragma once
// The checks every data file reader applies after loading a file, in this order; the first
// failure ends them with its text (datafile_format.h): root named qordataxml (failure without a
// text), exactly one spec, data and trace under it, a numeric revision, a context that is RAW or
// SUMMARY in any case, compressed and encrypted present, and a revision of 2 or 3.
#include <QString>
#include <cstdint>
#include <pugixml.hpp>

#include "foundation/datafile/datafile_format.h"

namespace qor {

struct DataFileSpec {
  int32_t revision = 0;
  datafile::Mode mode = datafile::Mode::Plain;
  datafile::Context context = datafile::Context::Raw;
  QString collector;  // the header element's collector attribute, not checked
};

// True when the document is a readable data file; otherwise *error holds the failure text
// (empty for a document whose root is not qordataxml) and *detail what was found instead.
bool validateDataFile(const pugi::xml_document& document, DataFileSpec* spec, QString* error, QString* detail);

}  // namespace qor
