#pragma once
// The definition's rows in the root schema: one g2_Server_LU row and one g2_LU_F_LU row per
// feature, keyed by the identity. Every value is bound as a parameter, so any text the package
// carries (quotes included) is stored as written and reaches no other row.
//
// g2_Server_LU values, in the order of ServerLuColumns():
//   LU_ID, LU_VERSION, LU_LOCALE_ID      the identity
//   QUICK_DESC, COLLECTOR_CONTEXT, COLLECTOR_TYPE, COLLECTOR_COM, BROWSER_CHM_ARTICLE_ID
//                                        the element's text
//   BROWSER_IMPLEMENTED, UD_REQn, BROWSER_REQn
//                                        -1 when the text is exactly "true", else 0
//   CHM_FILE_ID, BROWSER_PLUGIN_FILE_ID  the FILES ids of help.chm and browser.exe
//   UD_CAPTIONn, BROWSER_CAPTIONn        the text, null when it is empty
//   COLLECTOR_DATEADJUST_IMP             -1 when the text is "true" in any case, else 0
//   COLLECTOR_DATEADJUST_CAPTION         the text, an empty text when it is empty
// InsertDefinitionRows() runs the inserts on an open root connection (in the caller's
// transaction) and stops at the first failure, with the driver's error in *error.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "foundation/db/db_error.h"
#include "importer/target/definition_upload/definition_identity.h"
#include "importer/target/definition_upload/definition_xml.h"

namespace qor {

namespace db {
class Connection;
}

const QStringList& ServerLuColumns();
QVariantList ServerLuValues(const DefinitionIdentity& identity, const DefinitionXml& definition,
                            const QString& helpFileId, const QString& browserFileId);

bool InsertDefinitionRows(db::Connection& rootConnection, const DefinitionIdentity& identity,
                          const DefinitionXml& definition, const QString& helpFileId, const QString& browserFileId,
                          db::DbError* error);

}  // namespace qor
