#include "collector/writer/qor_xml_writer.h"

#include <QDir>
#include <algorithm>
#include <cmath>

#include "collector/writer/data_file_housekeeping.h"
#include "common/numeric_text.h"
#include "foundation/core/atomic_file.h"
#include "foundation/datafile/data_payload.h"
#include "foundation/datafile/datafile_date.h"
#include "foundation/datafile/datafile_format.h"
#include "foundation/datafile/datafile_text.h"
#include "foundation/datafile/xml_bytes.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {
namespace {

namespace df = datafile;

const QString kYes = QStringLiteral("YES");

void appendText(pugi::xml_node parent, const char* name, const QString& text) {
  parent.append_child(name).text().set(text.toUtf8().constData());
}

const char* flag(bool value) { return value ? "True" : "False"; }

}  // namespace

QorXMLWriter::QorXMLWriter(QorLoggerTXT* logger, ActivityLine activity, const Clock& clock,
                           const QString& dataFileKey, const QString& programFolder)
    : utilities_(logger, std::move(activity), programFolder), clock_(clock), key_(dataFileKey) {}

QorXMLWriter::~QorXMLWriter() = default;

void QorXMLWriter::setTraceSource(const ProgramIdentity& program, const NetInfo* host) {
  program_ = program;
  host_ = host;
}

QString QorXMLWriter::filePath() const { return QDir(folder_).filePath(fileName_); }

bool QorXMLWriter::fail(const char* label, const QString& description) {
  utilities_.writeActivity(QStringLiteral("ERROR: %1() %2").arg(QLatin1String(label), description), 0);
  return false;
}

bool QorXMLWriter::expectStage(Stage needed, const char* label) {
  if (stage_ == needed) return true;
  return fail(label, stage_ == Stage::None ? QStringLiteral("no file has been created")
                                           : QStringLiteral("called out of order"));
}

void QorXMLWriter::release() {
  document_.reset();
  data_ = node_ = tag_ = pugi::xml_node();
  nodesOfFile_.clear();
  stage_ = Stage::None;
}

bool QorXMLWriter::CreateFile(const QString& fileName, const QString& folder) {
  const char* label = "CreateFile";
  if (fileName.trimmed().isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0))) {
    return fail(label, QStringLiteral("invalid file name '%1'").arg(fileName));
  }
  if (folder.trimmed().isEmpty()) return fail(label, QStringLiteral("no folder given for file '%1'").arg(fileName));
  release();
  fileName_ = fileName;
  folder_ = folder;
  document_ = std::make_unique<pugi::xml_document>();
  document_->append_child(df::kRoot);
  stage_ = Stage::Created;
  return true;
}

bool QorXMLWriter::WriteSpec(const QString& collectorId) {
  if (!expectStage(Stage::Created, "WriteSpec")) return false;
  encrypt_ = settings_.encryptXml == kYes;
  compress_ = encrypt_ || settings_.compressXml == kYes;
  pugi::xml_node spec = document_->document_element().append_child(df::kSpec);
  spec.text().set(df::kSpecAddress);
  spec.append_attribute(df::kAttrRevision).set_value(df::kRevisionWritten);
  spec.append_attribute(df::kAttrCollector).set_value(collectorId.toUtf8().constData());
  spec.append_attribute(df::kAttrContext).set_value(df::kContextWritten);
  spec.append_attribute(df::kAttrEncrypted).set_value(flag(encrypt_));
  spec.append_attribute(df::kAttrCompressed).set_value(flag(compress_));
  stage_ = Stage::Spec;
  return true;
}

bool QorXMLWriter::BeginWriteData() {
  if (!expectStage(Stage::Spec, "BeginWriteData")) return false;
  data_ = document_->document_element().append_child(df::kData);
  stage_ = Stage::DataOpen;
  return true;
}

bool QorXMLWriter::WriteNodeDescription(const QString& node, const QString& description) {
  if (!expectStage(Stage::DataOpen, "WriteDataDescription")) return false;
  const QString id = df::escapeText(node);
  const std::string key = id.toStdString();
  const auto known = nodesOfFile_.find(key);
  if (known != nodesOfFile_.end()) {
    node_ = known->second;  // the node's tags continue under its one s element
  } else {
    node_ = data_.append_child(df::kNode);
    appendText(node_, df::kNodeId, id);
    appendText(node_, df::kNodeDescription, df::escapeText(description));
    nodesOfFile_.emplace(key, node_);
  }
  tag_ = pugi::xml_node();
  return true;
}

bool QorXMLWriter::WriteTagDescription(const QString& tag, const QString& description) {
  const char* label = "WriteDataDescription";
  if (!expectStage(Stage::DataOpen, label)) return false;
  if (!node_) return fail(label, QStringLiteral("no node has been written before tag '%1'").arg(tag));
  tag_ = node_.append_child(df::kTag);
  appendText(tag_, df::kTagId, df::escapeText(tag));
  appendText(tag_, df::kTagDescription, df::escapeText(description));
  return true;
}

QString QorXMLWriter::timeText(const DateTime& time) {
  if (settings_.utcTime == kYes) return df::formatTimeStamp(time);
  const QString utc = utilities_.LocalTimeToUTC(time);
  if (utc.isEmpty()) {
    utilities_.writeActivity(
        QStringLiteral("ERROR: ConvertDateTime() The time %1 cannot be converted to UTC").arg(time.toText(DateFormat::Log)),
        0);
  }
  return utc;
}

bool QorXMLWriter::WriteDataDetails(const DateTime& time, const QVariant& value) {
  const char* label = "WriteDataDetails";
  if (!expectStage(Stage::DataOpen, label)) return false;
  if (!tag_) return fail(label, QStringLiteral("no tag has been written before the value"));
  pugi::xml_node r = tag_.append_child(df::kRecord);
  appendText(r, df::kTime, timeText(time));
  appendText(r, df::kValue, df::escapeText(valueText(value)));
  r.append_child(df::kReserved);
  return true;
}

QString QorXMLWriter::valueText(const QVariant& value) {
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
  QString error;
  if (compress_ && !df::packDataElement(data_, encrypt_, key_, &error)) return fail(label, error);
  node_ = tag_ = pugi::xml_node();
  stage_ = Stage::DataClosed;
  return true;
}

bool QorXMLWriter::WriteTrace() {
  if (!expectStage(Stage::DataClosed, "WriteTrace")) return false;
  TraceRecord::describe(program_, host_, clock_).writeTo(document_->document_element().append_child(df::kTrace));
  stage_ = Stage::Traced;
  return true;
}

bool QorXMLWriter::CloseFile() {
  const char* label = "CloseFile";
  if (stage_ != Stage::Traced) {
    const bool created = stage_ != Stage::None;
    release();
    // An unfinished document would replace a good file with one no reader accepts.
    return fail(label, created ? QStringLiteral("the file '%1' is incomplete and was not written").arg(filePath())
                               : QStringLiteral("no file has been created"));
  }
  df::ByteArrayXmlWriter out;
  document_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  release();
  QString error;
  if (!writeFileAtomically(filePath(), out.bytes, &error)) {
    return fail(label, QStringLiteral("cannot write '%1': %2").arg(filePath(), error));
  }
  return true;
}

bool QorXMLWriter::CleanXML_Dir() {
  bool numeric = false;
  const QString keep = settings_.keepXmlFilesFor.trimmed();
  const double number = keep.toDouble(&numeric);
  if (!numeric || !std::isfinite(number)) {
    return fail("CleanXML_Dir", QStringLiteral("Type mismatch: KEEP_XMLFILES_FOR '%1' is not a number").arg(keep));
  }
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
  const DateTime cutOff = clock_.now().addDays(-days);
  for (const QString& folder : {live, historical}) {
    const FolderCleanResult cleaned = removeFilesOlderThan(folder, cutOff);
    if (cleaned.removed > 0 && log) {
      log->WriteLog(QStringLiteral("Removed %1 XML data files. Freed %2 kB of disk space.")
                        .arg(cleaned.removed)
                        .arg(kilobytesText(cleaned.bytes)),
                    0);
    }
  }
  return true;
}

}  // namespace qor
