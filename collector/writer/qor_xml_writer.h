#pragma once
// QorXMLWriter: writes the collector's data files (revision 3 of the qordataxml format,
// foundation/datafile/datafile_format.h), one file at a time, in this calling order:
//   CreateFile, WriteSpec, BeginWriteData,
//   per node WriteNodeDescription, per tag of it WriteTagDescription and one WriteDataDetails per value,
//   EndWriteData (compression, encryption), WriteTrace, CloseFile.
// Every operation returns true on success; a failure is logged through the activity log as
// "ERROR: " + label + "() " + description and returns false. An operation called out of order
// fails and leaves the document as it was.
//
// Texts of nodes, tags, descriptions and values are escaped on copies (datafile_text.h). A node
// written a second time in the same file continues the node already there, so a file never
// holds two nodes of one name (the reader could not read it). CloseFile writes only a complete
// document (spec, data, trace) and writes it atomically: a reader listing the folder meanwhile
// sees the old file or the new one, never a torn one.
//
// CleanXML_Dir removes data files older than KEEP_XMLFILES_FOR days (7..1000) from the live and
// the historical folder. One instance serves the whole program run.
#include <QString>
#include <QVariant>
#include <memory>
#include <pugixml.hpp>
#include <unordered_map>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/datafile/trace_record.h"
#include "foundation/host/common_collector_utilities.h"

namespace qor {

class NetInfo;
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

  // Taken by each file at WriteSpec, so a file's header and its data always agree.
  void setSettings(const QorXMLWriterSettings& settings) { settings_ = settings; }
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
  enum class Stage { None, Created, Spec, DataOpen, DataClosed, Traced };
  bool fail(const char* label, const QString& description);
  bool expectStage(Stage needed, const char* label);
  void release();
  QString timeText(const DateTime& time);

  CommonCollectorUtilities utilities_;
  const Clock& clock_;
  QString key_;
  QorXMLWriterSettings settings_;
  ProgramIdentity program_;
  const NetInfo* host_ = nullptr;

  std::unique_ptr<pugi::xml_document> document_;
  Stage stage_ = Stage::None;
  bool encrypt_ = false;
  bool compress_ = false;
  pugi::xml_node data_;
  pugi::xml_node node_;
  pugi::xml_node tag_;
  std::unordered_map<std::string, pugi::xml_node> nodesOfFile_;  // by escaped s_id
  QString fileName_;
  QString folder_;
};

}  // namespace qor
