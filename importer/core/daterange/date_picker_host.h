#pragma once
// DatePickerHost: what the UTC date-range window asks of the host database when it opens.
//   LookupTimeZoneName  the QORTIMEZONE name of the collector's zone (trimmed); empty when the
//                       host cannot be reached (reported in a box) or has no such zone
//   SyncServerTime      measures the host server's clock offset into the time utilities
// HostDatePickerAccess is the real one: one root-schema connection, opened for the name lookup as
// the interactive program opens connections (OpenConnection without a dialog), reused by the
// clock measurement and closed after it. Reports:
//   connection manager refused  "Unable to init Zintra Connection Manager" (exclamation)
//   connection failed           "Error :" + line break + the error text, titled
//                               "Failed to connect to Zintra" (exclamation)
//   zone query failed           level-0 log line only; the name is empty
// The zone id is bound as a parameter.
#include <QString>
#include <cstdint>
#include <memory>

#include "importer/target/connection/open_connection.h"
#include "importer/target/host_context.h"

namespace qor {

class TimeUtils;

namespace db {
class Connection;
}

class DatePickerHost {
 public:
  virtual ~DatePickerHost() = default;
  virtual QString LookupTimeZoneName(int32_t zoneId) = 0;
  virtual bool SyncServerTime(TimeUtils& time) = 0;
};

class HostDatePickerAccess final : public DatePickerHost {
 public:
  HostDatePickerAccess(HostContext context, OpenConnectionContext openContext);
  ~HostDatePickerAccess() override;

  QString LookupTimeZoneName(int32_t zoneId) override;
  // Uses the connection the lookup opened; False when there is none (the lookup already
  // reported why) or the server's clock cannot be read. The connection is closed afterwards.
  bool SyncServerTime(TimeUtils& time) override;

 private:
  // The open root-schema connection, opened (and any failure reported) on first use.
  db::Connection* Root();

  HostContext context_;
  OpenConnectionContext openContext_;
  std::unique_ptr<db::Connection> root_;
  bool tried_ = false;
};

}  // namespace qor
