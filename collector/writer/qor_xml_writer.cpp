/*
 * Writes one data file through a fixed order of calls: CreateFile, WriteSpec, BeginWriteData, the
 * node, tag and detail calls, EndWriteData, WriteTrace, CloseFile. stage_ rejects any call out of
 * turn, and fail() logs each refusal to the activity line. Bytes flow from DataSectionText into
 * fileText_ and on to the AtomicTextFile; when compressing, they first pass through packedText_
 * and PackedDataStream, whose text returns into fileText_. The target is replaced only when
 * CloseFile commits a complete file. CleanXML_Dir separately deletes old files from the live and
 * historical folders.
 */
#include "collector/writer/qor_xml_writer.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "collector/writer/atomic_text_file.h"
#include "collector/writer/chunked_text.h"
#include "collector/writer/data_file_housekeeping.h"
#include "collector/writer/data_section_text.h"
#include "collector/writer/packed_data_stream.h"
#include "collector/writer/xml_text_bytes.h"
#include "common/numeric_text.h"
#include "foundation/datafile/datafile_date.h"
#include "foundation/datafile/datafile_format.h"
#include "foundation/datafile/datafile_text.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {
namespace {

namespace df = datafile;

// A setting counts as on only when it is exactly this text; "yes" or "Y" count as off.
const QString kYes = QStringLiteral("YES");

// The declaration and the root element as the XML layer writes them around the root's children.
constexpr std::string_view kDocumentBegin = "<?xml version=\"1.0\"?>\n<qordataxml>\n";
constexpr std::string_view kDocumentEnd = "</qordataxml>\n";
// A packed data section: its text stands on the data element's line.
constexpr std::string_view kPackedDataBegin = "  <data>";
constexpr std::string_view kPackedDataEnd = "</data>\n";

// Attribute text for the spec's encrypted and compressed flags.
const char* flag(bool value) { return value ? "True" : "False"; }

// Collects pugixml's printed output into a std::string.
struct StringXmlWriter final : pugi::xml_writer {
  explicit StringXmlWriter(std::string* text) : out(text) {}
  void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
  std::string* out;
};

// A child of the root (the small spec and trace elements) as the XML layer writes it there.
void appendRootChild(std::string* out, pugi::xml_node element) {
  StringXmlWriter writer(out);
  // Depth 1 with a two-blank indent lines the element up as a child of the root, matching the
  // hand-written document start.
  element.print(writer, "  ", pugi::format_default, pugi::encoding_utf8, 1);
}

}  // namespace

QorXMLWriter::QorXMLWriter(QorLoggerTXT* logger, ActivityLine activity, const Clock& clock,
                           const QString& dataFileKey, const QString& programFolder)
    : utilities_(logger, std::move(activity), programFolder), clock_(clock), key_(dataFileKey) {}

QorXMLWriter::~QorXMLWriter() = default;

void QorXMLWriter::setSettings(const QorXMLWriterSettings& settings) {
  settings_ = settings;
  lastTimeKnown_ = false;  // UTCTIME may have changed
}

void QorXMLWriter::setTraceSource(const ProgramIdentity& program, const NetInfo* host) {
  program_ = program;
  // Only the pointer is kept and WriteTrace reads it, so it must still be valid then.
  host_ = host;
}

QString QorXMLWriter::filePath() const { return QDir(folder_).filePath(fileName_); }

bool QorXMLWriter::fail(const char* label, const QString& description) {
  // Returns false so that each caller can end with return fail(...).
  utilities_.writeActivity(QStringLiteral("ERROR: %1() %2").arg(QLatin1String(label), description), 0);
  return false;
}

bool QorXMLWriter::expectStage(Stage needed, const char* label) {
  if (stage_ == needed) return true;
  return fail(label, stage_ == Stage::None ? QStringLiteral("no file has been created")
                                           : QStringLiteral("called out of order"));
}

// Resets everything tied to one file. fileName_ and folder_ stay, so CloseFile can still name the
// file after calling this.
void QorXMLWriter::release() {
  // Users before what they write to; an uncommitted temporary file goes with file_.
  section_.reset();
  // A ChunkedText reset here drops its pending text instead of passing it on.
  packedText_.reset();
  packed_.reset();
  fileText_.reset();
  file_.reset();
  nodesOfFile_.clear();
  openNode_.clear();
  refusedNode_.clear();
  nodeOpen_ = tagOpen_ = false;
  lastTimeKnown_ = false;
  stage_ = Stage::None;
}

bool QorXMLWriter::CreateFile(const QString& fileName, const QString& folder) {
  const char* label = "CreateFile";
  // Checked before release(), so a refused name leaves a file in progress untouched.
  if (fileName.trimmed().isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0))) {
    return fail(label, QStringLiteral("invalid file name '%1'").arg(fileName));
  }
  if (folder.trimmed().isEmpty()) return fail(label, QStringLiteral("no folder given for file '%1'").arg(fileName));
  release();
  fileName_ = fileName;
  folder_ = folder;
  // A temporary file that cannot be made shows at CloseFile, as any other failure to write.
  file_ = std::make_unique<AtomicTextFile>(filePath());
  // Chunks of about 1 MiB go straight into the temporary file as the document grows.
  fileText_ = std::make_unique<ChunkedText>([file = file_.get()](std::string_view chunk) { file->write(chunk); });
  fileText_->text().append(kDocumentBegin);
  stage_ = Stage::Created;
  return true;
}

bool QorXMLWriter::WriteSpec(const QString& collectorId) {
  if (!expectStage(Stage::Created, "WriteSpec")) return false;
  // Encryption implies compression: encryptXml YES with compressXml NO still writes both flags as
  // True.
  encrypt_ = settings_.encryptXml == kYes;
  compress_ = encrypt_ || settings_.compressXml == kYes;
  pugi::xml_document document;
  pugi::xml_node spec = document.append_child(df::kSpec);
  spec.text().set(df::kSpecAddress);
  spec.append_attribute(df::kAttrRevision).set_value(df::kRevisionWritten);
  spec.append_attribute(df::kAttrCollector).set_value(collectorId.toUtf8().constData());
  spec.append_attribute(df::kAttrContext).set_value(df::kContextWritten);
  spec.append_attribute(df::kAttrEncrypted).set_value(flag(encrypt_));
  spec.append_attribute(df::kAttrCompressed).set_value(flag(compress_));
  appendRootChild(&fileText_->text(), spec);
  stage_ = Stage::Spec;
  return true;
}

bool QorXMLWriter::BeginWriteData() {
  if (!expectStage(Stage::Spec, "BeginWriteData")) return false;
  if (compress_) {
    // The packed chain: the section's raw bytes go to packedText_, which hands 1 MiB chunks to
    // packed_, whose base64 text lands in fileText_ on the data element's line.
    fileText_->text().append(kPackedDataBegin);
    packed_ = std::make_unique<PackedDataStream>(encrypt_, key_, [out = fileText_.get()](std::string_view text) {
      out->text().append(text);
      out->passOnWhenFull();
    });
    packedText_ = std::make_unique<ChunkedText>([packed = packed_.get()](std::string_view raw) { packed->write(raw); });
    section_ = std::make_unique<DataSectionText>(DataSectionText::Layout::Raw, packedText_.get());
  } else {
    // Without packing, the indented section writes straight into the file buffer.
    section_ = std::make_unique<DataSectionText>(DataSectionText::Layout::Indented, fileText_.get());
  }
  stage_ = Stage::DataOpen;
  return true;
}

bool QorXMLWriter::WriteNodeDescription(const QString& node, const QString& description) {
  const char* label = "WriteDataDescription";
  if (!expectStage(Stage::DataOpen, label)) return false;
  // Nodes are compared by their escaped text, the form in which they stand in the file.
  const QString id = df::escapeText(node);
  // Any node call ends the open tag, so a detail now needs a new tag first.
  tagOpen_ = false;
  refusedNode_.clear();
  if (nodesOfFile_.contains(id)) {
    if (id == openNode_) {
      // The node just written, named again: its tags continue under its one s element.
      section_->endTag();
      nodeOpen_ = true;
      return true;
    }
    // Its s element is closed and others follow: a second one would make the file unreadable,
    // and its tags must not land under the node still open.
    nodeOpen_ = false;
    // WriteTagDescription names this node when it refuses the tags that follow.
    refusedNode_ = node;
    return fail(label, QStringLiteral("the node '%1' was already written before another node of this file; "
                                      "the tags of a node must follow it together")
                           .arg(node));
  }
  section_->beginNode(node, description);
  nodesOfFile_.insert(id);
  openNode_ = id;
  nodeOpen_ = true;
  return true;
}

bool QorXMLWriter::WriteTagDescription(const QString& tag, const QString& description) {
  const char* label = "WriteDataDescription";
  if (!expectStage(Stage::DataOpen, label)) return false;
  if (!nodeOpen_) {
    return fail(label, refusedNode_.isEmpty()
                           ? QStringLiteral("no node has been written before tag '%1'").arg(tag)
                           : QStringLiteral("the tag '%1' is not written: its node '%2' was refused").arg(tag, refusedNode_));
  }
  section_->beginTag(tag, description);
  tagOpen_ = true;
  return true;
}

QString QorXMLWriter::timeText(const DateTime& time) {
  // With UTCTIME YES the times already are UTC and are formatted as they stand; otherwise they are
  // converted, and an empty text marks a failure.
  if (settings_.utcTime == kYes) return df::formatTimeStamp(time);
  const QString utc = utilities_.LocalTimeToUTC(time);
  if (utc.isEmpty()) {
    utilities_.writeActivity(
        QStringLiteral("ERROR: ConvertDateTime() The time %1 cannot be converted to UTC").arg(time.toText(DateFormat::Log)),
        0);
  }
  return utc;
}

std::string_view QorXMLWriter::timeInFile(const DateTime& time) {
  // Records with the same time reuse the escaped text made for it. The view stays valid until a
  // later call changes lastTimeText_.
  if (!lastTimeKnown_ || time != lastTime_) {
    const QString formatted = timeText(time);
    lastTimeText_.clear();
    appendXmlText(&lastTimeText_, formatted.toStdString());
    // A failed conversion is not kept: each of its records logs it, as it always has.
    lastTimeKnown_ = !formatted.isEmpty();
    lastTime_ = time;
  }
  return lastTimeText_;
}

bool QorXMLWriter::WriteDataDetails(const DateTime& time, const QVariant& value) {
  const char* label = "WriteDataDetails";
  if (!expectStage(Stage::DataOpen, label)) return false;
  // A tag refused along with its node, or ended by a node call, also leaves no tag open.
  if (!tagOpen_) return fail(label, QStringLiteral("no tag has been written before the value"));
  section_->record(timeInFile(time), value);
  return true;
}

QString QorXMLWriter::valueText(const QVariant& value) {
  // Invalid or null values give an empty text. Doubles and floats go through formatNumber,
  // booleans become True or False, and anything else uses QVariant's own text.
  if (!value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return formatNumber(value.toDouble());
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return value.toString();
  }
}

bool QorXMLWriter::EndWriteData() {
  const char* label = "EndWriteData";
  if (!expectStage(Stage::DataOpen, label)) return false;
  // end() passes the last raw bytes into packed_ before finish() runs; in the reverse order those
  // bytes would be lost.
  section_->end();
  section_.reset();
  nodeOpen_ = tagOpen_ = false;
  if (compress_) {
    // Already emptied by end(), and it points at packed_, so it goes first.
    packedText_.reset();
    QString error;
    const bool packed = packed_->finish(&error);
    packed_.reset();
    if (!packed) {
      stage_ = Stage::Failed;  // the data is gone: CloseFile will not write the file
      return fail(label, error);
    }
    // Closes the packed data element on the line where its text began.
    fileText_->text().append(kPackedDataEnd);
  }
  stage_ = Stage::DataClosed;
  return true;
}

bool QorXMLWriter::WriteTrace() {
  if (!expectStage(Stage::DataClosed, "WriteTrace")) return false;
  pugi::xml_document document;
  const pugi::xml_node trace = document.append_child(df::kTrace);
  TraceRecord::describe(program_, host_, clock_).writeTo(trace);
  appendRootChild(&fileText_->text(), trace);
  stage_ = Stage::Traced;
  return true;
}

bool QorXMLWriter::CloseFile() {
  const char* label = "CloseFile";
  // Only a traced file is complete. Any earlier stage is dropped, and release() removes its
  // temporary file.
  if (stage_ != Stage::Traced) {
    const bool created = stage_ != Stage::None;
    release();
    // An unfinished file would replace a good one with one no reader accepts.
    return fail(label, created ? QStringLiteral("the file '%1' is incomplete and was not written").arg(filePath())
                               : QStringLiteral("no file has been created"));
  }
  fileText_->text().append(kDocumentEnd);
  // The last partial chunk must reach the temporary file before commit renames it.
  fileText_->passOn();
  QString error;
  const bool written = file_->commit(&error);
  release();
  if (!written) return fail(label, QStringLiteral("cannot write '%1': %2").arg(filePath(), error));
  return true;
}

bool QorXMLWriter::CleanXML_Dir() {
  bool numeric = false;
  const QString keep = settings_.keepXmlFilesFor.trimmed();
  const double number = keep.toDouble(&numeric);
  if (!numeric || !std::isfinite(number)) {
    return fail("CleanXML_Dir", QStringLiteral("Type mismatch: KEEP_XMLFILES_FOR '%1' is not a number").arg(keep));
  }
  // Rounded and held to 7..1000 days: "3" keeps files 7 days, "30.6" keeps them 31, "5000" keeps
  // them 1000.
  const int days = static_cast<int>(std::clamp(std::round(number), 7.0, 1000.0));
  const QString live = settings_.liveFolder.trimmed();
  const QString historical = settings_.historicalFolder.trimmed();
  QorLoggerTXT* log = utilities_.logger();
  if (log) {
    log->WriteLog(QStringLiteral("XML Data Files in '%1' and '%2'will be removed after they are older than %3 days.")
                      .arg(live.toUpper(), historical)
                      .arg(days),
                  0);
  }
  // One cut-off serves both folders: with 30 days at noon, files last written before noon 30 days
  // earlier are removed.
  const DateTime cutOff = clock_.now().addDays(-days);
  // A blank folder setting removes nothing in that folder, and each folder with removals gets its
  // own log line.
  for (const QString& folder : {live, historical}) {
    const FolderCleanResult cleaned = removeFilesOlderThan(folder, cutOff);
    if (cleaned.removed > 0 && log) {
      log->WriteLog(QStringLiteral("Removed %1 XML data files. Freed %2 kB of disk space.")
                        .arg(cleaned.removed)
                        .arg(kilobytesText(cleaned.bytes)),
                    0);
    }
  }
  // A file that cannot be deleted is not reported; only a bad keep setting returns false.
  return true;
}

}  // namespace qor
