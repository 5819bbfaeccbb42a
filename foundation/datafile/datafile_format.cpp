/*
 * Builds the validation failure texts declared in the format header. All but the revision text
 * share one sentence frame that names the failed check and points to the validation article; the
 * revision text names the unsupported number instead.
 */
#include "foundation/datafile/datafile_format.h"

namespace qor::datafile::validation {
namespace {

// The reason is read as Latin-1, so each reason text passed here has to stay plain ASCII to come
// out as written.
QString failed(const char* what) {
  return QStringLiteral("Validation Failed due to %1. See %2").arg(QLatin1String(what), QLatin1String(kValidationAddress));
}

}  // namespace

QString noSpec() { return failed("no <spec> tree"); }
QString noData() { return failed("no <data> tree"); }
QString noTrace() { return failed("no <trace> tree"); }
QString noRevision() { return failed("no/invalid 'revision' in <spec> tree"); }
QString noContext() { return failed("no 'context' in <spec> tree"); }
QString unsupportedContext() { return failed("unsupported 'context' in <spec> tree"); }
QString noCompressed() { return failed("no 'compressed' in <spec> tree"); }
QString noEncrypted() { return failed("no 'encrypted' in <spec> tree"); }
QString unsupportedRevision(const QString& number) {
  return QStringLiteral("This version does not support reading of qordataxml revision ") + number;
}

}  // namespace qor::datafile::validation
