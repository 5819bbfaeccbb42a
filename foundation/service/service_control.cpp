/*
 * Names each ServiceCommand with its lowercase verb for log lines; a value outside the enum gives
 * the empty string.
 */
#include "foundation/service/service_control.h"

namespace qor {

QString serviceCommandName(ServiceCommand command) {
  switch (command) {
    case ServiceCommand::Start: return QStringLiteral("start");
    case ServiceCommand::Stop: return QStringLiteral("stop");
    case ServiceCommand::Pause: return QStringLiteral("pause");
    case ServiceCommand::Continue: return QStringLiteral("continue");
  }
  return QString();
}

}  // namespace qor
