/*
 * Makes a fresh random identifier as uppercase UUID text without braces.
 */
#include "foundation/service/qorguid.h"

#include <QUuid>

namespace qor {

QString Qorguid::GetNewGUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace qor
