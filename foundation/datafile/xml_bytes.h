#pragma once
// Serialising a pugixml document or node into bytes (UTF-8).
#include <QByteArray>
#include <pugixml.hpp>

namespace qor::datafile {

struct ByteArrayXmlWriter final : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
  }
};

}  // namespace qor::datafile
