/*
 * Answers one statistic query over collector data files. The setters fill the query, and Validate
 * checks the statistic, the tag and, for collectors whose tags carry a server, the node delimiter.
 * Result then fills the value list through the loader, unless CacheFill already did. It feeds the
 * entries inside the date window to a reused CommonTypeArrayStat engine set up with the query.
 * Failures are logged and come back as a missing SourceValue; PrepareForNextFacility sets the
 * offsets and clears resultGiven_ between facilities.
 */
#include "importer/source/adapter/custom_source.h"

#include <exception>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/event_pump.h"
#include "foundation/core/qor_error.h"
#include "importer/source/adapter/source_config.h"

namespace qor {
namespace {

QString unexpectedText(const std::exception& e) {
  // QorError text is used as it is; any other exception gets the "5 - " prefix before its message.
  if (const auto* q = dynamic_cast<const QorError*>(&e)) return q->text();
  return QStringLiteral("5 - ") + QString::fromLocal8Bit(e.what());
}

}  // namespace

bool IsSupportedStatistic(const QString& statistic) {
  static const QStringList kNames = {QStringLiteral("AVERAGE"), QStringLiteral("TOTAL"),   QStringLiteral("MINIMUM"),
                                     QStringLiteral("MAXIMUM"), QStringLiteral("MINTIME"), QStringLiteral("MAXTIME"),
                                     QStringLiteral("RANGE"),   QStringLiteral("DIFF"),    QStringLiteral("FIRST"),
                                     QStringLiteral("LAST"),    QStringLiteral("COUNT"),   QStringLiteral("INVENTORY")};
  // Matching ignores case because the name is uppercased first.
  const QString name = statistic.toUpper();
  if (kNames.contains(name)) return true;
  // Time statistics only need the six-letter head, so "timegt50" becomes "TIMEGT50" and is
  // accepted by its "TIMEGT" prefix.
  const QString head = name.left(6);
  return head == QLatin1String("TIMEGT") || head == QLatin1String("TIMELT") || head == QLatin1String("TIMEEQ");
}

// loader_ is handed log_, clock_, the file cache and values_, so those members must be declared
// before it. Without injected services, the source uses its own system clock and a new parsed-file
// cache.
CustomSource::CustomSource(SourceServices services)
    : services_(std::move(services)),
      log_(services_.sourceLog()),
      clock_(services_.clock ? *services_.clock : static_cast<const Clock&>(systemClock_)),
      files_(services_.files ? services_.files
                             : std::make_shared<ParsedFileCache>(services_.dataFileKey, SourceLog(services_.log))),
      loader_(log_, clock_, *files_, values_) {}

CustomSource::~CustomSource() = default;

void CustomSource::PrepareForNextFacility(double collectorOffset, double facilityOffset, double interfaceOffset) {
  collectorOffset_ = collectorOffset;
  facilityOffset_ = facilityOffset;
  interfaceOffset_ = interfaceOffset;
  resultGiven_ = false;
  // The level check skips building the offset text when level 1 logging is off.
  if (log_.at(1)) {
    log_.write(QStringLiteral("GMT Offset [collector, facility, interface]: %1, %2, %3")
                   .arg(formatNumber(collectorOffset), formatNumber(facilityOffset), formatNumber(interfaceOffset)),
               1);
  }
}

bool CustomSource::Validate() {
  if (!IsSupportedStatistic(sourceStatistic_)) {
    log_.activity(QStringLiteral("Validation Error : Unsupported Statistic '%1'").arg(sourceStatistic_), 1);
    return false;
  }
  if (sourceTag_.isEmpty()) {
    log_.activity(QStringLiteral("Validation Error : Must provide a non-empty Source Tag"), 1);
    return false;
  }
  try {
    if (!services_.config) throw QorError(ErrorNumber::kKeyDoesNotExist, QStringLiteral("No configuration"));
    // The collector root is kept, so FillValueList can reuse it instead of reading it again.
    collectorRoot_ = CollectorKeyRoot(*services_.config);
    const QString containsServer =
        services_.config->item(collectorRoot_ + QLatin1String(CollectorKeys::kContainsServer)).toUpper();
    if (containsServer == QLatin1String("YES")) {
      const QString delimiter = services_.config->item(collectorRoot_ + QLatin1String(CollectorKeys::kDelimiter));
      // indexOf below 1 rejects both a missing delimiter and one in first place. With ":" as the
      // delimiter, "NODE:TAG" passes at index 4 while ":TAG" fails at 0; an empty delimiter is
      // rejected outright.
      if (delimiter.isEmpty() || sourceTag_.indexOf(delimiter) < 1) {
        log_.activity(QStringLiteral("Validation Error : Delimiter not found in SourceTag. The interface expects the "
                                     "SourceTag to be in the format NODE%1TAG")
                          .arg(delimiter),
                      1);
        return false;
      }
    }
    return true;
  } catch (const std::exception& e) {
    // The collector's keys are not there (a collector id whose keys were never declared).
    log_.activity(QStringLiteral("Validation Error : Unable to read the collector settings under '%1' : %2")
                      .arg(collectorRoot_, unexpectedText(e)),
                  1);
    return false;
  }
}

bool CustomSource::FillValueList(bool* executionError) {
  *executionError = false;
  try {
    if (!services_.config) throw QorError(ErrorNumber::kKeyDoesNotExist, QStringLiteral("No configuration"));
    if (collectorRoot_.isEmpty()) collectorRoot_ = CollectorKeyRoot(*services_.config);
    // The data-file settings are read again on every fill, so configuration changes apply to the
    // next read.
    loader_.setSettings(DataFileSettings::Read(*services_.config, collectorRoot_));
    return loader_.Fill(startDate_, endDate_, sourceTag_, filterTag_, executionError);
  } catch (const std::exception& e) {
    // After an exception the loader's folder refresh is forgotten through ForgetFolderRefresh, and
    // the error flag is raised for the caller.
    loader_.ForgetFolderRefresh();
    *executionError = true;
    log_.write(QStringLiteral("Generic Exception ArrayBuild() : ") + unexpectedText(e), 0);
    return false;
  }
}

bool CustomSource::DataFolderReachable() {
  if (cacheFilled_) return true;  // served from the value list, no file is read
  if (!services_.config) return false;
  // An empty or whitespace-only folder path counts as unreachable without asking the loader.
  if (services_.config->item(QString::fromLatin1(ImporterKeys::kM30871Path)).trimmed().isEmpty()) return false;
  return loader_.RefreshFolder(DataFolderPath(*services_.config));
}

bool CustomSource::CacheFill(bool* executionError) {
  // A successful fill is remembered, and Result then serves each later query from the value list
  // without filling again.
  cacheFilled_ = FillValueList(executionError);
  return cacheFilled_;
}

SourceValue CustomSource::GetDoubleResult(bool* executionError) {
  *executionError = false;
  return Result(ResultKind::Double);
}

SourceValue CustomSource::GetTextResult(bool* executionError) {
  *executionError = false;
  return Result(ResultKind::Text);
}

bool CustomSource::FeedWindow(CommonTypeArrayStat& engine) {
  bool ok = true;
  values_.forEachInWindow(startDate_, endDate_, [&](const ValueList::Entry& e) {
    // Once a record is rejected, each remaining entry returns at this check, so nothing more
    // reaches the engine.
    if (!ok) return;
    // An entry takes the numeric path only when both its value and its filter are numbers. If
    // either one is text, both are sent as SourceValues.
    if (text_cell::isText(e.value) || text_cell::isText(e.filter)) {
      ok = engine.AddRecord(DateTime::fromSeconds(e.time), values_.sourceValue(e.value), values_.sourceValue(e.filter));
    } else {
      ok = engine.AddNumericRecord(DateTime::fromSeconds(e.time), e.value, e.filter);
    }
  });
  return ok;
}

SourceValue CustomSource::Result(ResultKind kind) {
  try {
    // Pending events are pumped before each read, when an event pump was supplied.
    if (services_.events) services_.events->pump();
    if (log_.at(7)) {
      log_.write((kind == ResultKind::Text ? QStringLiteral("Get text value for ") : QStringLiteral("Get value for ")) +
                     sourceStatistic_,
                 7);
    }
    bool fillError = false;
    // With a cached list, FillValueList is skipped, so fillError stays false.
    const bool filled = cacheFilled_ || FillValueList(&fillError);
    if (fillError) {
      log_.write(QStringLiteral("Execution Error occured reading source data"), 0);
      return SourceValue();
    }
    if (filled) {
      // The engine is created on first use and kept; Init below resets it for each query.
      if (!engine_) engine_ = std::make_unique<CommonTypeArrayStat>(SourceLog(services_.log));
      CommonTypeArrayStat& engine = *engine_;
      engine.Init();
      engine.setDeadBand(deadBand_);
      engine.setStartDate(startDate_);
      engine.setEndDate(endDate_);
      engine.setFilterOp(filterOp_);
      // An empty filter tag is passed as a missing value rather than as empty text.
      engine.setFilterTag(filterTag_.isEmpty() ? SourceValue() : SourceValue(filterTag_));
      engine.setFilterValue(filterValue_);
      engine.setHighRangeFilter(highRange_);
      engine.setLowRangeFilter(lowRange_);
      engine.setSourceTag(sourceTag_);
      engine.setSourceStatistic(sourceStatistic_);
      if (FeedWindow(engine)) {
        const SourceValue result =
            kind == ResultKind::Text ? engine.ReturnStatTextValue() : engine.ReturnStatNumericValue();
        // resultGiven_ is set only when the engine accepted every record; PrepareForNextFacility
        // clears it.
        resultGiven_ = true;
        // The empty result of a statistic the engine does not know would be written as 0.
        return result.kind() == SourceValue::Kind::Empty ? SourceValue() : result;
      }
    }
    // Reached when the fill returned false without an execution error, or when a record was
    // rejected.
    log_.write(QStringLiteral("Unable to build data array - see log"), 0);
    return SourceValue();
  } catch (const std::exception& e) {
    log_.write(QStringLiteral("Generic Exception GetResult() : ") + unexpectedText(e), 0);
    return SourceValue();
  }
}

QString CustomSource::LogCustomSourceQuery() const {
  const QString tab = QStringLiteral("\t");
  // Fields are tab-separated, and the dates are labelled as start inclusive, end exclusive.
  return QStringLiteral("[SourceTag:] ") + sourceTag_ + tab + QStringLiteral("[SourceStat:] ") + sourceStatistic_ +
         tab + QStringLiteral("[Date >= :] ") + startDate_.toText(DateFormat::Log) + QStringLiteral(" [ AND Date < :] ") +
         endDate_.toText(DateFormat::Log) + tab + QStringLiteral("[LowRange:] ") + lowRange_.toText() + tab +
         QStringLiteral("[HighRange:] ") + highRange_.toText() + tab + QStringLiteral("[DeadBand:] ") +
         deadBand_.toText() + tab + QStringLiteral("[FilterTag:] ") + filterTag_ + tab + QStringLiteral("[FilterOp:] ") +
         filterOp_ + tab + QStringLiteral("[FilterValue:] ") + filterValue_.toText();
}

}  // namespace qor
