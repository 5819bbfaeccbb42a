/*
 * Checks a parsed document against the data file layout and, when it passes, fills a DataFileSpec
 * with its revision, context, mode and collector. validateDataFile runs its checks in a fixed
 * order and stops at the first failure, storing that failure's text through fail. Small helpers
 * count same-named children, read trimmed attributes and turn the revision text into a whole
 * number. The revision's value is judged last, after context, compressed and encrypted, so a file
 * with both an unsupported revision and a missing attribute reports the attribute.
 */
#include "importer/source/reader/qordata_xml_validation.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace qor {
namespace {

namespace v = datafile::validation;

bool exactlyOne(pugi::xml_node root, const char* name) {
  int count = 0;
  // Counts every child of that name, so a duplicate element fails the check just as an absent one
  // does.
  for (pugi::xml_node c = root.child(name); c; c = c.next_sibling(name)) ++count;
  return count == 1;
}

QString attribute(pugi::xml_node spec, const char* name) {
  // A missing attribute reads as an empty text, which the callers below treat as absent.
  return QString::fromUtf8(spec.attribute(name).value()).trimmed();
}

// The revision as a whole number; false for text that is not a number at all.
bool parseRevision(const QString& text, int32_t* revision, bool* integral) {
  bool ok = false;
  // Reading through a double lets "3.0" count as revision 3, while "3.5" is a number but not a
  // whole one: it sets integral to false and revision to 0, and still returns true.
  const double number = text.toDouble(&ok);
  // A non-finite result counts as no number at all.
  if (!ok || !std::isfinite(number)) return false;
  *integral = number == std::trunc(number) && number >= std::numeric_limits<int32_t>::min() &&
              number <= std::numeric_limits<int32_t>::max();
  *revision = *integral ? static_cast<int32_t>(number) : 0;
  return true;
}

bool fail(QString* error, const QString& text) {
  *error = text;
  return false;
}

}  // namespace

bool validateDataFile(const pugi::xml_document& document, DataFileSpec* spec, QString* error, QString* detail) {
  const pugi::xml_node root = document.document_element();
  // A null root has an empty name and fails here too; root is tested below only to choose the
  // detail text.
  if (std::string_view(root.name()) != datafile::kRoot) {
    // An empty error with a detail set marks a document that is not a data file at all, as opposed
    // to one that fails a later check.
    error->clear();
    *detail = root ? QStringLiteral("the root element is <%1>, not <%2>").arg(QString::fromUtf8(root.name()),
                                                                               QLatin1String(datafile::kRoot))
                   : QStringLiteral("the file holds no XML element");
    return false;
  }
  if (!exactlyOne(root, datafile::kSpec)) return fail(error, v::noSpec());
  if (!exactlyOne(root, datafile::kData)) return fail(error, v::noData());
  if (!exactlyOne(root, datafile::kTrace)) return fail(error, v::noTrace());

  const pugi::xml_node specNode = root.child(datafile::kSpec);
  const QString revisionText = attribute(specNode, datafile::kAttrRevision);
  int32_t revision = 0;
  bool integral = false;
  // Only a revision that is no number fails here; a fractional or out-of-range one passes and is
  // refused at the revision check below.
  if (!parseRevision(revisionText, &revision, &integral)) return fail(error, v::noRevision());
  const QString context = attribute(specNode, datafile::kAttrContext);
  if (context.isEmpty()) return fail(error, v::noContext());
  const QString contextUpper = context.toUpper();
  // The comparison uses the upper-cased text, so "raw" or "Summary" are accepted as well.
  if (contextUpper != QLatin1String("RAW") && contextUpper != QLatin1String("SUMMARY")) {
    return fail(error, v::unsupportedContext());
  }
  const QString compressed = attribute(specNode, datafile::kAttrCompressed);
  // compressed and encrypted need only be present here; their values choose the mode below.
  if (compressed.isEmpty()) return fail(error, v::noCompressed());
  const QString encrypted = attribute(specNode, datafile::kAttrEncrypted);
  if (encrypted.isEmpty()) return fail(error, v::noEncrypted());
  // For example, "2.0" passes as 2, "4" fails quoting 4, and "2.5" fails quoting the text as
  // written.
  if (!integral || (revision != datafile::kRevision2 && revision != datafile::kRevision3)) {
    return fail(error, v::unsupportedRevision(integral ? QString::number(revision) : revisionText));
  }

  spec->revision = revision;
  spec->context = contextUpper == QLatin1String("RAW") ? datafile::Context::Raw : datafile::Context::Summary;
  const auto isTrue = [](const QString& t) { return t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; };
  // Encryption wins when both flags are TRUE; any value other than TRUE in any case, such as FALSE
  // or yes, counts as false.
  spec->mode = isTrue(encrypted)    ? datafile::Mode::Encrypted
               : isTrue(compressed) ? datafile::Mode::Compressed
                                    : datafile::Mode::Plain;
  spec->collector = attribute(specNode, datafile::kAttrCollector);
  // Both outputs are cleared on success, so no text from an earlier failed call is left behind.
  error->clear();
  detail->clear();
  return true;
}

}  // namespace qor
