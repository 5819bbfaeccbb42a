#include "foundation/core/clock.h"

namespace qor {

DateTime SystemClock::now() const { return DateTime::fromQDateTime(QDateTime::currentDateTime()); }

}  // namespace qor
