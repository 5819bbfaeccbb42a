/*
 * HostVariableDetails keeps at most one facility connection, replaced on each successful
 * OpenFacility. It also keeps a root-schema connection, opened the first time a variable has a
 * numeric LOCID. ReadVariableDetails reads the VarDesc row on the facility connection and passes
 * the location to GetLocationPath on the root one. Release drops both connections and resets the
 * root attempt, so the next fill starts over.
 */
#include "importer/core/picker/variable_details.h"

#include "common/numeric_text.h"
#include "common/value_conversions.h"
#include "common/var_type_functions.h"
#include "foundation/db/connection.h"
#include "foundation/db/query.h"
#include "importer/core/picker/location_path.h"

namespace qor {
namespace {

// The decplaces value that is shown as "Not Fixed" instead of a count.
constexpr double kNotFixedDecimals = 9999;

QString DecimalPlacesText(const QVariant& value) {
  const std::optional<double> n = NumberOf(value);
  // A null or non-numeric value shows as "0".
  if (!n) return QStringLiteral("0");
  if (*n == kNotFixedDecimals) return QStringLiteral("Not Fixed");
  return formatNumber(*n);
}

}  // namespace

HostVariableDetails::HostVariableDetails(HostContext context) : context_(std::move(context)) {}

HostVariableDetails::~HostVariableDetails() = default;

bool HostVariableDetails::OpenFacility(const QString& facilityId) {
  std::unique_ptr<db::Connection> connection = context_.PrepareFacilityConnection(facilityId);
  if (!connection) {
    context_.Warn(QStringLiteral("Unable to init Zintra Connection Manager"));
    return false;
  }
  if (!connection->open()) {
    context_.Log(QStringLiteral("CommonPickVariable: the database of facility '") + facilityId +
                     QStringLiteral("' cannot be opened: ") + connection->lastError().text(),
                 1);
    return false;
  }
  // Assigning the new connection destroys the previous facility's one. A failed open above keeps
  // the previous connection, so a caller must not read details after a False.
  facility_ = std::move(connection);
  return true;
}

db::Connection* HostVariableDetails::Root() {
  // Tried once per fill: a failure is remembered, and later calls return nullptr without retrying
  // or logging again.
  if (rootTried_) return root_.get();
  rootTried_ = true;
  std::unique_ptr<db::Connection> connection = context_.PrepareRootConnection();
  // A refused preparation returns nullptr without a log line here.
  if (!connection) return nullptr;
  if (!connection->open()) {
    context_.Log(QStringLiteral("CommonPickVariable: the root schema cannot be opened for location paths: ") +
                     connection->lastError().text(),
                 1);
    return nullptr;
  }
  root_ = std::move(connection);
  return root_.get();
}

std::optional<VariableDetails> HostVariableDetails::ReadVariableDetails(int32_t variableId) {
  if (!facility_) return std::nullopt;
  db::Query q(*facility_);
  if (!q.exec(QStringLiteral("select varnum,name,vartype,units,decplaces,description,scadatag,statistic,scalefactor,"
                             "LOCID FROM VarDesc where varid=?"),
              {variableId})) {
    context_.Log(QStringLiteral("Error in CommonPickVariable: ") + q.lastError().number + QStringLiteral("\n") +
                     q.lastError().description,
                 0);
    return std::nullopt;
  }
  if (!q.next()) return std::nullopt;
  VariableDetails d;
  // A non-numeric varnum leaves varNum empty, and the picker then shows an empty cell.
  if (const std::optional<double> n = NumberOf(q.value(QStringLiteral("varnum")))) d.varNum = ToInt32(*n);
  d.name = TextOf(q.value(QStringLiteral("name")));
  const QString varType = TextOf(q.value(QStringLiteral("vartype")));
  d.intervalName = VarIntervalName(varType);
  d.kindName = VarKindName(varType);
  d.units = TextOf(q.value(QStringLiteral("units")));
  d.decPlaces = DecimalPlacesText(q.value(QStringLiteral("decplaces")));
  d.description = TextOf(q.value(QStringLiteral("description")));
  d.scadaTag = TextOf(q.value(QStringLiteral("scadatag")));
  d.statistic = TextOf(q.value(QStringLiteral("statistic")));
  // A missing or non-numeric scale factor falls back to 1.0, matching the struct default.
  d.scaleFactor = NumberOf(q.value(QStringLiteral("scalefactor"))).value_or(1.0);
  const QString locationId = TextOf(q.value(QStringLiteral("LOCID"))).trimmed();
  // The root connection is opened only here, so a fill whose variables have no numeric LOCID never
  // opens it.
  if (!locationId.isEmpty() && isNumericText(locationId)) {
    if (db::Connection* root = Root()) d.locationPath = GetLocationPath(locationId, *root, context_);
  }
  return d;
}

void HostVariableDetails::Release() {
  facility_.reset();
  root_.reset();
  rootTried_ = false;
}

}  // namespace qor
