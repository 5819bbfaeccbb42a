#pragma once
// The qordataxml data file: the one thing the collector hands to the importer. This header holds
// the names both sides must agree on: element and attribute names, revisions, the support
// addresses and the validation texts a reader reports.
//
//   <qordataxml>
//     <spec revision="3" collector="52904" context="raw" encrypted="False" compressed="False">address</spec>
//     <data>                       plain: the s elements; packed: one base64 text (see data_payload.h)
//       <s><s_id>node</s_id><s_d>description</s_d>
//         <t><t_id>tag</t_id><t_d>description</t_d>
//           <r><d>2026-12-09T14:05:00Z</d><v>3.5</v><x/></r> ...
//     <trace><r>writer identification (trace_record.h)</r></trace>
//
// Revision 2 (read, never written) keeps flat records under data:
//   <r><s/><t/><d/><v/><q/><u/><c/><a/><x/></r>, all records of one node and tag next to each other.
#include <QString>
#include <cstdint>

namespace qor::datafile {

constexpr int32_t kRevisionWritten = 3;
constexpr int32_t kRevision2 = 2;
constexpr int32_t kRevision3 = 3;

// Element names.
constexpr const char* kRoot = "qordataxml";
constexpr const char* kSpec = "spec";
constexpr const char* kData = "data";
constexpr const char* kTrace = "trace";
constexpr const char* kNode = "s";
constexpr const char* kNodeId = "s_id";
constexpr const char* kNodeDescription = "s_d";
constexpr const char* kTag = "t";
constexpr const char* kTagId = "t_id";
constexpr const char* kTagDescription = "t_d";
constexpr const char* kRecord = "r";
constexpr const char* kTime = "d";
constexpr const char* kValue = "v";
constexpr const char* kReserved = "x";
// Revision-2 record fields beside s, t, d, v and x.
constexpr const char* kQuality = "q";
constexpr const char* kUnit = "u";
constexpr const char* kComment = "c";
constexpr const char* kIgnored = "a";

// spec attributes.
constexpr const char* kAttrRevision = "revision";
constexpr const char* kAttrCollector = "collector";
constexpr const char* kAttrContext = "context";
constexpr const char* kAttrEncrypted = "encrypted";
constexpr const char* kAttrCompressed = "compressed";
constexpr const char* kContextWritten = "raw";

// Limits a reader applies to the revision-2 extra fields.
constexpr int kMaxQualityLength = 255;   // q and u
constexpr int kMaxCommentLength = 1024;  // c, and the node and tag of a revision-2 record

// The content of <spec>: the knowledge-base article that describes the format.
constexpr const char* kSpecAddress = "https://support.example.invalid/instantkb/Article.aspx?id=13154";
// The article every validation failure points to.
constexpr const char* kValidationAddress = "https://support.example.invalid/instantkb/article.aspx?id=10745";

// How the data element is stored, as the attributes of the header element announce it.
enum class Mode : int32_t { Plain = 0, Compressed = 1, Encrypted = 2 };  // Encrypted is always compressed too
enum class Context : int32_t { Raw = 0, Summary = 1 };

// Validation failure texts, in the order the checks run.
namespace validation {
QString noSpec();
QString noData();
QString noTrace();
QString noRevision();
QString noContext();
QString unsupportedContext();
QString noCompressed();
QString noEncrypted();
QString unsupportedRevision(const QString& number);
}  // namespace validation

}  // namespace qor::datafile
