#pragma once
// The collector the importer is designated to: ZINTRA\G2_SERVER_INTERFACE_ID, read the way every
// reader has always read it: a number (blanks around it allowed, "." decimals) rounded half to
// even to a whole number. Text that is not a number, or a number outside 32 bits, gives 0, which
// means no collector is designated.
#include <QString>
#include <cstdint>

namespace qor {

class QorConfiguration;

int32_t InterfaceIdOfText(const QString& text);
// The configured value; reading an undeclared key raises QorError 10781 (QorConfiguration).
int32_t DesignatedInterfaceId(const QorConfiguration& config);

}  // namespace qor
