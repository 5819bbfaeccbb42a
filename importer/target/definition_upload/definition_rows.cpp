/*
 * Builds and runs the parameterised inserts for a definition. ServerLuColumns and ServerLuValues
 * must stay in step: 33 columns and 33 values in the same order. InsertDefinitionRows joins the
 * column names, adds one placeholder per column, then inserts one feature row per
 * DefinitionFeature in list order. Nothing here commits or rolls back, so rows inserted before a
 * failure stay in the caller's transaction.
 */
#include "importer/target/definition_upload/definition_rows.h"

#include "foundation/db/connection.h"

namespace qor {
namespace {

// Exact, case-sensitive match: "true" gives -1, while "True", "1" or an empty text give 0.
QVariant Flag(const QString& text) { return text == QLatin1String("true") ? -1 : 0; }

// An empty caption becomes a QVariant of string type holding no value; any other text is bound as
// it is.
QVariant Caption(const QString& text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text); }

// FILES ids are the host's integers; one that is not a number is passed on as the text it is.
QVariant FileId(const QString& id) {
  // "42" becomes the integer 42, while "A7" stays the text "A7".
  bool ok = false;
  const qlonglong value = id.toLongLong(&ok);
  return ok ? QVariant(value) : QVariant(id);
}

// One "?" per column, comma-separated: Marks(3) is "?, ?, ?" and Marks(0) is empty.
QString Marks(qsizetype count) {
  QStringList marks;
  for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

}  // namespace

const QStringList& ServerLuColumns() {
  static const QStringList columns{
      QStringLiteral("LU_ID"),            QStringLiteral("LU_VERSION"),
      QStringLiteral("LU_LOCALE_ID"),     QStringLiteral("QUICK_DESC"),
      QStringLiteral("COLLECTOR_CONTEXT"), QStringLiteral("COLLECTOR_TYPE"),
      QStringLiteral("COLLECTOR_COM"),    QStringLiteral("BROWSER_IMPLEMENTED"),
      QStringLiteral("CHM_FILE_ID"),      QStringLiteral("UD_REQ1"),
      QStringLiteral("UD_REQ2"),          QStringLiteral("UD_REQ3"),
      QStringLiteral("UD_REQ4"),          QStringLiteral("UD_REQ5"),
      QStringLiteral("UD_CAPTION1"),      QStringLiteral("UD_CAPTION2"),
      QStringLiteral("UD_CAPTION3"),      QStringLiteral("UD_CAPTION4"),
      QStringLiteral("UD_CAPTION5"),      QStringLiteral("BROWSER_PLUGIN_FILE_ID"),
      QStringLiteral("BROWSER_CHM_ARTICLE_ID"),
      QStringLiteral("BROWSER_REQ1"),     QStringLiteral("BROWSER_REQ2"),
      QStringLiteral("BROWSER_REQ3"),     QStringLiteral("BROWSER_REQ4"),
      QStringLiteral("BROWSER_REQ5"),     QStringLiteral("BROWSER_CAPTION1"),
      QStringLiteral("BROWSER_CAPTION2"), QStringLiteral("BROWSER_CAPTION3"),
      QStringLiteral("BROWSER_CAPTION4"), QStringLiteral("BROWSER_CAPTION5"),
      QStringLiteral("COLLECTOR_DATEADJUST_IMP"),
      QStringLiteral("COLLECTOR_DATEADJUST_CAPTION")};
  return columns;
}

QVariantList ServerLuValues(const DefinitionIdentity& identity, const DefinitionXml& d, const QString& helpFileId,
                            const QString& browserFileId) {
  // The identity goes in as id, version, locale to match LU_ID, LU_VERSION, LU_LOCALE_ID, which is
  // not the struct's field order.
  QVariantList values{identity.id,
                      identity.version,
                      identity.locale,
                      d.field("QUICK_DESC"),
                      d.field("COLLECTOR_CONTEXT"),
                      d.field("COLLECTOR_TYPE"),
                      d.field("COLLECTOR_COM"),
                      Flag(d.field("BROWSER_IMPLEMENTED")),
                      FileId(helpFileId)};
  for (const char* tag : {"UD_REQ1", "UD_REQ2", "UD_REQ3", "UD_REQ4", "UD_REQ5"}) values << Flag(d.field(tag));
  for (const char* tag : {"UD_CAPTION1", "UD_CAPTION2", "UD_CAPTION3", "UD_CAPTION4", "UD_CAPTION5"}) {
    values << Caption(d.field(tag));
  }
  // These two follow the five UD captions, matching BROWSER_PLUGIN_FILE_ID and
  // BROWSER_CHM_ARTICLE_ID as the 20th and 21st columns.
  values << FileId(browserFileId) << d.field("BROWSER_CHM_ARTICLE_ID");
  for (const char* tag : {"BROWSER_REQ1", "BROWSER_REQ2", "BROWSER_REQ3", "BROWSER_REQ4", "BROWSER_REQ5"}) {
    values << Flag(d.field(tag));
  }
  for (const char* tag :
       {"BROWSER_CAPTION1", "BROWSER_CAPTION2", "BROWSER_CAPTION3", "BROWSER_CAPTION4", "BROWSER_CAPTION5"}) {
    values << Caption(d.field(tag));
  }
  // Unlike Flag(), case is ignored here, so "TRUE" also gives -1.
  values << (d.field("COLLECTOR_DATEADJUST_IMPLEMENTED").toLower() == QLatin1String("true") ? -1 : 0);
  // An empty caption is stored as an empty text, not as null.
  values << QVariant(d.field("COLLECTOR_DATEADJUST_CAPTION"));
  return values;
}

bool InsertDefinitionRows(db::Connection& rootConnection, const DefinitionIdentity& identity,
                          const DefinitionXml& definition, const QString& helpFileId, const QString& browserFileId,
                          db::DbError* error) {
  // The column list and the placeholders both come from ServerLuColumns(), so the statement always
  // has as many marks as columns.
  const QString serverLu = QStringLiteral("insert into g2_Server_LU(") + ServerLuColumns().join(QStringLiteral(", ")) +
                           QStringLiteral(") values (") + Marks(ServerLuColumns().size()) + QStringLiteral(")");
  // error must point to a DbError; on failure it receives the connection's last error.
  if (!rootConnection.execute(serverLu, ServerLuValues(identity, definition, helpFileId, browserFileId))) {
    *error = rootConnection.lastError();
    return false;
  }
  const QString feature = QStringLiteral(
      "insert into g2_LU_F_LU(LU_ID, LU_VERSION, LU_LOCALE_ID, KEYVALUE, CURVALUE, KEY_DESC) values (?, ?, ?, ?, ?, ?)");
  // An empty feature list inserts only the g2_Server_LU row; the first failing feature stops the
  // loop, and the feature rows before it stay in the caller's transaction.
  for (const DefinitionFeature& f : definition.features) {
    if (!rootConnection.execute(feature,
                                {identity.id, identity.version, identity.locale, f.keyValue, f.curValue, f.keyDesc})) {
      *error = rootConnection.lastError();
      return false;
    }
  }
  return true;
}

}  // namespace qor
