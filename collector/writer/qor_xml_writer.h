#pragma once
// QorXMLWriter: writes the collector's data files (revision 3 of the qordataxml format,
// foundation/datafile/datafile_format.h), one file at a time, in this calling order:
//   CreateFile, WriteSpec, BeginWriteData,
//   per node WriteNodeDescription, per tag of it WriteTagDescription and one WriteDataDetails per value,
//   EndWriteData (compression, encryption), WriteTrace, CloseFile.
// Every operation returns true on success; a failure is logged through the activity log as
// "ERROR: " + label + "() " + description and returns false. An operation called out of order
// fails and leaves the file as it was.
//
// The file is made as the calls come, in a fixed amount of memory whatever its size: a plain
// file's elements go straight to a temporary file beside the target; a packed file's data
// section is compressed as it comes (holding at most its compressed text). The bytes are those
// the XML layer writes for the same document (indented by two blanks; see data_section_text.h).
// CloseFile renames a complete file (spec, data, trace) over the target; a file given up before
// (an incomplete CloseFile, a new CreateFile, the writer's destruction) leaves no trace, and the
// old file of that name stays as it was. A failure to write the temporary file shows at CloseFile.
//
// Texts of nodes, tags, descriptions and values are escaped on copies (datafile_text.h). A node's
// tags follow it together: the node just written may be named again (its tags continue), but a
// node named again after another node is refused, and so are the tags and values after it until
// the next node, because the file cannot hold two nodes of one name (the reader could not read it)
// and a tag must never land under another node.
//
// CleanXML_Dir removes data files older than KEEP_XMLFILES_FOR days (7..1000) from the live and
// the historical folder. One instance serves the whole program run.
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/datafile/trace_record.h"
#include "foundation/host/common_collector_utilities.h"

namespace qor {

class AtomicTextFile;
class ChunkedText;
class DataSectionText;
class NetInfo;
class PackedDataStream;
class QorLoggerTXT;

// The collector settings the writer follows, as the configuration holds them (COLLECTOR_OPTIONS\...).
struct QorXMLWriterSettings {
  QString encryptXml = QStringLiteral("NO");     // ENCRYPT_XML: exactly "YES" encrypts (and compresses)
  QString compressXml = QStringLiteral("NO");    // COMPRESS_XML: exactly "YES" compresses
  QString utcTime = QStringLiteral("NO");        // UTCTIME: exactly "YES" means time stamps are already UTC
  QString keepXmlFilesFor = QStringLiteral("90");  // KEEP_XMLFILES_FOR: days
  QString liveFolder;                            // XML_LIVE_FILE_PATH
  QString historicalFolder;                      // XML_HISTORICAL_FILE_PATH
};

class QorXMLWriter {
 public:
  // logger: receives the housekeeping lines; activity: the collector's LogActivity (without one,
  // activity lines go to the logger); dataFileKey: Secrets::dataFileKey.
  QorXMLWriter(QorLoggerTXT* logger, ActivityLine activity, const Clock& clock, const QString& dataFileKey,
               const QString& programFolder);
  ~QorXMLWriter();
  QorXMLWriter(const QorXMLWriter&) = delete;
  QorXMLWriter& operator=(const QorXMLWriter&) = delete;

  // Encryption and compression are taken by each file at WriteSpec, so a file's header and its
  // data always agree.
  void setSettings(const QorXMLWriterSettings& settings);
  const QorXMLWriterSettings& settings() const { return settings_; }
  // Who writes: the program's identification and the machine (host may be null).
  void setTraceSource(const ProgramIdentity& program, const NetInfo* host);

  bool CreateFile(const QString& fileName, const QString& folder);
  bool WriteSpec(const QString& collectorId);
  bool BeginWriteData();
  bool WriteNodeDescription(const QString& node, const QString& description);
  bool WriteTagDescription(const QString& tag, const QString& description);
  // value: a number, a text, or null (an empty v).
  bool WriteDataDetails(const DateTime& time, const QVariant& value);
  bool EndWriteData();
  bool WriteTrace();
  bool CloseFile();
  bool CleanXML_Dir();

  // folder + "/" + file name of the file being written (or last written).
  QString filePath() const;
  // The text a value is stored as, before escaping: numbers in their shortest form with "."
  // (formatNumber, common/numeric_text.h, the text the importer reads back).
  static QString valueText(const QVariant& value);

 private:
  // Failed: the data section could not be packed; the file cannot be completed.
  enum class Stage { None, Created, Spec, DataOpen, DataClosed, Traced, Failed };
  bool fail(const char* label, const QString& description);
  bool expectStage(Stage needed, const char* label);
  void release();
  QString timeText(const DateTime& time);
  // The time stamp as it stands in the file; formatted once for the records of one minute.
  std::string_view timeInFile(const DateTime& time);

  CommonCollectorUtilities utilities_;
  const Clock& clock_;
  QString key_;
  QorXMLWriterSettings settings_;
  ProgramIdentity program_;
  const NetInfo* host_ = nullptr;

  Stage stage_ = Stage::None;
  bool encrypt_ = false;
  bool compress_ = false;
  std::unique_ptr<AtomicTextFile> file_;
  std::unique_ptr<ChunkedText> fileText_;     // everything but a packed data section
  std::unique_ptr<PackedDataStream> packed_;  // a packed data section, as it is compressed
  std::unique_ptr<ChunkedText> packedText_;   // its raw bytes, on their way to packed_
  std::unique_ptr<DataSectionText> section_;
  QSet<QString> nodesOfFile_;                // escaped s_id of every node of the file
  QString openNode_;                         // escaped s_id of the node still open, if any
  bool nodeOpen_ = false;                    // tags may follow (the node was accepted)
  QString refusedNode_;                      // the node named last, when it was refused
  bool tagOpen_ = false;                     // values may follow
  bool lastTimeKnown_ = false;
  DateTime lastTime_;
  std::string lastTimeText_;
  QString fileName_;
  QString folder_;
};

}  // namespace qor
