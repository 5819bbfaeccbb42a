/*
 * Opens one data file and routes every query to a reader chosen by revision. InitFile runs load,
 * which checks the file, parses it with pugixml and lets validateDataFile fill in revision, mode,
 * context and collector. It then runs prepare, which builds QordataXMLr1 or QordataXMLr3 and calls
 * Init with the decompress and decrypt flags. Every failure goes through fail, which resets all
 * loaded state but keeps the error texts. A non-null revisionReader_ marks an open file, so each
 * query checks fileOpen() first and otherwise returns an empty answer.
 */
#include "importer/source/reader/qordata_xml_reader.h"

#include <QFile>
#include <QFileInfo>
#include <new>

#include "foundation/datafile/data_payload.h"
#include "foundation/log/qor_logger_txt.h"
#include "importer/source/reader/revision2_reader.h"
#include "importer/source/reader/qordata_xml_r3.h"
#include "importer/source/reader/qordata_xml_validation.h"

namespace qor {
namespace {

// The classic number and description of an unexpected failure.
QString exceptionText(const std::exception& e) {
  // std::bad_alloc maps to number 7; any other std::exception maps to number 5 followed by its
  // what() text.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("7 - Out of memory");
  return QStringLiteral("5 - ") + QString::fromUtf8(e.what());
}

// The view does not own its bytes, so the QByteArray must outlive it; in GetDataByTag, s and t
// live until the function returns.
std::string_view utf8View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QordataXMLReader::QordataXMLReader(const QString& dataFileKey) : QordataXMLReader(dataFileKey, Limits()) {}
QordataXMLReader::QordataXMLReader(const QString& dataFileKey, Limits limits) : key_(dataFileKey), limits_(limits) {}
QordataXMLReader::~QordataXMLReader() = default;
QordataXMLReader::QordataXMLReader(QordataXMLReader&&) noexcept = default;
QordataXMLReader& QordataXMLReader::operator=(QordataXMLReader&&) noexcept = default;

void QordataXMLReader::reset() {
  // The revision reader holds node handles into document_, so it is destroyed before the document.
  revisionReader_.reset();
  data_ = pugi::xml_node();
  document_.reset();
  revision_ = 0;
  mode_ = datafile::Mode::Plain;
  context_ = datafile::Context::Raw;
  collector_.clear();
  recordCount_ = 0;
  path_.clear();
}

bool QordataXMLReader::fail(QString error, QString detail) {
  reset();
  // reset() leaves lastError_ and detail_ alone, so they can still be read after a false return.
  lastError_ = std::move(error);
  detail_ = std::move(detail);
  return false;
}

QString QordataXMLReader::ErrorText() const {
  if (lastError_.isEmpty()) return detail_;
  if (detail_.isEmpty()) return lastError_;
  // Example: "Revision 3 Init Failed" and "the node 'a' appears more than once" join as "Revision
  // 3 Init Failed: the node 'a' appears more than once".
  return lastError_ + QStringLiteral(": ") + detail_;
}

bool QordataXMLReader::InitFile(const QString& path) {
  reset();
  // Errors from an earlier file are cleared before this attempt.
  lastError_.clear();
  detail_.clear();
  try {
    if (!load(path) || !prepare()) return false;
    // path_ is set only once both steps succeed, so a failed open leaves it empty.
    path_ = path;
    return true;
  } catch (const std::exception& e) {
    return fail(QStringLiteral("{Generic Exception InitFile()} : ") + exceptionText(e));
  }
}

bool QordataXMLReader::load(const QString& path) {
  const QFileInfo info(path);
  // trimmed() makes a path of only white space count as invalid.
  if (path.trimmed().isEmpty() || !info.isFile()) return fail(QStringLiteral("Invalid path or file does not exist."));
  if (info.size() == 0) return fail(QStringLiteral("File is empty."));
  const QString loadFailed = QStringLiteral("LoadXmlFile failed due to ");
  // The size is checked before parsing; with the default limit of 1073741824 bytes, a file one
  // byte larger fails, and the text names both numbers.
  if (info.size() > limits_.maxFileBytes) {
    return fail(loadFailed + QStringLiteral("the file's size of %1 bytes is above the limit of %2 bytes")
                                 .arg(info.size())
                                 .arg(limits_.maxFileBytes));
  }
  document_ = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result parsed = document_->load_file(QFile::encodeName(path).constData(), datafile::kReadParseOptions);
  if (!parsed) {
    // pugixml's description and byte offset of the first parse error go into the failure text.
    return fail(loadFailed + QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset));
  }
  DataFileSpec spec;
  QString error, detail;
  if (!validateDataFile(*document_, &spec, &error, &detail)) return fail(error, detail);
  revision_ = spec.revision;
  mode_ = spec.mode;
  context_ = spec.context;
  collector_ = spec.collector;
  return true;
}

bool QordataXMLReader::prepare() {
  data_ = document_->document_element().child(datafile::kData);
  const bool decrypt = mode_ == datafile::Mode::Encrypted;
  // An encrypted data element is decompressed as well.
  const bool decompress = decrypt || mode_ == datafile::Mode::Compressed;
  QString initFailed;
  if (revision_ == datafile::kRevision2) {
    revisionReader_ = std::make_unique<QordataXMLr1>(key_, limits_.maxDataBytes);
    initFailed = QStringLiteral("Revision 2 Init Failed");
  } else if (revision_ == datafile::kRevision3) {
    revisionReader_ = std::make_unique<QordataXMLr3>(key_, limits_.maxDataBytes);
    initFailed = QStringLiteral("Revision 3 Init Failed");
  } else {
    return fail(datafile::validation::unsupportedRevision(QString::number(revision_)));
  }
  // The revision reader's own errorDetail becomes detail_, under the revision's failure text.
  if (!revisionReader_->Init(data_, decompress, decrypt)) return fail(initFailed, revisionReader_->errorDetail());
  recordCount_ = revisionReader_->RecordCount();
  return true;
}

bool QordataXMLReader::recordsOf(std::string_view server, std::string_view tag, std::vector<RecordView>* records) {
  // The output is cleared first, so every false return leaves it empty.
  records->clear();
  if (!fileOpen()) return false;
  try {
    return revisionReader_->recordsOf(server, tag, records);
  } catch (const std::exception& e) {
    records->clear();
    const QString operation = revision_ == datafile::kRevision2 ? QStringLiteral("GetR2DataByTag(}")
                                                                : QStringLiteral("GetR3DataByTag()");
    // log_ may be null, in which case nothing is logged and only false reports the failure.
    if (log_) log_->WriteLog(QStringLiteral("Generic Exception %1 : %2").arg(operation, exceptionText(e)), 0);
    return false;
  }
}

bool QordataXMLReader::GetDataByTag(const QString& server, const QString& tag, std::vector<DataFileRecord>* records) {
  records->clear();
  const QByteArray s = server.toUtf8();
  const QByteArray t = tag.toUtf8();
  std::vector<RecordView> views;
  if (!recordsOf(utf8View(s), utf8View(t), &views)) return false;
  records->reserve(views.size());
  // Each view points into the parsed document; from() turns it into an owned record, which stays
  // valid after the reader is reset.
  for (const RecordView& v : views) records->push_back(DataFileRecord::from(v));
  return true;
}

QStringList QordataXMLReader::nodes() const { return fileOpen() ? revisionReader_->nodes() : QStringList(); }

QStringList QordataXMLReader::tags(const QString& node) const {
  if (!fileOpen()) return {};
  const QByteArray n = node.toUtf8();
  return revisionReader_->tags(utf8View(n));
}

namespace {
// A single empty vector serves as the reference returned while no file is open.
const std::vector<std::string> kNoIds;
}  // namespace

const std::vector<std::string>& QordataXMLReader::nodeIds() const {
  return fileOpen() ? revisionReader_->nodeIds() : kNoIds;
}

const std::vector<std::string>& QordataXMLReader::tagIds(std::string_view node) const {
  return fileOpen() ? revisionReader_->tagIds(node) : kNoIds;
}

TraceRecord QordataXMLReader::Trace() const {
  // Only document_ is needed here, not an open revision reader.
  if (!document_) return {};
  return TraceRecord::readFrom(document_->document_element().child(datafile::kTrace));
}

DateTime QordataXMLReader::convXML2Date(const QString& text, bool* ok) const {
  *ok = false;
  return fileOpen() ? revisionReader_->convXML2Date(text, ok) : DateTime();
}

QString QordataXMLReader::convXML2DateSTR(const QString& text, bool* ok) const {
  *ok = false;
  return fileOpen() ? revisionReader_->convXML2DateSTR(text, ok) : QString();
}

}  // namespace qor
