/*
 * Runs the cache settings model and the source read test model against the SourceFixture
 * configuration and data folder. Message boxes are captured by a recording presenter rather than
 * shown. Cache tests follow Load, which fills the public fields from the configuration, then
 * edits, then Apply, which validates, clamps and writes the values back. Each invalid field yields
 * one box and keeps its loaded value. The read test model turns each statistic request into a
 * shown string that is also the prompt of the box it raises.
 */
#include <gtest/gtest.h>

#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/dialogs/common_test_source_model.h"
#include "importer/dialogs/common_type_config_cache_model.h"
#include "tests/source/source_fixture.h"

namespace qor {
namespace {

// Records every box instead of showing it.
class RecordingPresenter : public MessageBoxPresenter {
 public:
  // Only prompt and title are kept; the other arguments of show are ignored.
  struct Box {
    QString prompt, title;
  };
  int show(const QString& prompt, int, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    // A missing title is recorded as an empty string, so tests can compare titles directly.
    boxes.push_back({prompt, title.value_or(QString())});
    // Always answering Ok lets code that waits on the user carry on as if confirmed.
    return MsgBox::kOk;
  }
  std::vector<Box> boxes;
};

class ModelsTest : public test::SourceFixture {
 protected:
  // The presenter must be installed before any model gets boxes_, or boxes would not land in
  // presenter_.boxes.
  ModelsTest() { boxes_.setPresenter(&presenter_); }
  QString item(const char* key) { return config_.item(QString::fromLatin1(key)); }

  // Declared before boxes_, so it is destroyed after the handler that points to it.
  RecordingPresenter presenter_;
  QormsgBoxHandler boxes_;
};

TEST_F(ModelsTest, CacheSettingsLoadAndApplyWithClamping) {
  set("SOURCE\\CACHE\\ENABLED", QStringLiteral("true"));  // only exactly TRUE enables the cache fill
  set("SOURCE\\CACHE\\LIMIT_BY_DAYS", QStringLiteral("FALSE"));
  CommonTypeConfigCacheModel model(config_, boxes_);
  ASSERT_TRUE(model.Load());
  // The value "true" is not exactly TRUE, so enabled loads as false.
  EXPECT_FALSE(model.enabled);
  EXPECT_TRUE(model.limitByDatapoints);
  EXPECT_FALSE(model.limitByDays);
  EXPECT_EQ(model.datapointsSetpoint, QStringLiteral("60480"));

  model.enabled = true;
  model.limitByBytes = false;
  model.datapointsSetpoint = QStringLiteral("2000000");  // above 1296000
  model.daysSetpoint = QStringLiteral("7.6");
  model.bytesSetpoint = QStringLiteral("-5");
  // Apply clamps silently: 2000000 becomes 1296000, 7.6 rounds to 8 and -5 rises to 1. The rounded
  // days value is also written back into the model field.
  ASSERT_TRUE(model.Apply());
  EXPECT_EQ(item("SOURCE\\CACHE\\ENABLED"), QStringLiteral("TRUE"));
  EXPECT_EQ(item("SOURCE\\CACHE\\LIMIT_BY_BYTES"), QStringLiteral("FALSE"));
  EXPECT_EQ(item("SOURCE\\CACHE\\LIMIT_BY_DAYS"), QStringLiteral("FALSE"));
  EXPECT_EQ(item("SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS_SETPOINT"), QStringLiteral("1296000"));
  EXPECT_EQ(item("SOURCE\\CACHE\\LIMIT_BY_DAYS_SETPOINT"), QStringLiteral("8"));
  EXPECT_EQ(item("SOURCE\\CACHE\\LIMIT_BY_BYTES_SETPOINT"), QStringLiteral("1"));
  EXPECT_EQ(model.daysSetpoint, QStringLiteral("8"));
  EXPECT_TRUE(presenter_.boxes.empty());
}

TEST_F(ModelsTest, CacheSettingsKeepThePreviousValueOfAFieldThatIsNoNumber) {
  CommonTypeConfigCacheModel model(config_, boxes_);
  ASSERT_TRUE(model.Load());
  // "lots" and "" are not numbers, so each raises a box and reverts to its loaded value. "301" is
  // a number and is clamped to 300 without a box, so only two boxes appear.
  model.datapointsSetpoint = QStringLiteral("lots");
  model.bytesSetpoint = QStringLiteral("");
  model.daysSetpoint = QStringLiteral("301");
  ASSERT_TRUE(model.Apply());
  ASSERT_EQ(presenter_.boxes.size(), 2u);
  EXPECT_EQ(presenter_.boxes[0].prompt,
            QStringLiteral("Invalid value provided for 'SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS_SETPOINT'. Will use previous "
                           "value."));
  EXPECT_EQ(presenter_.boxes[0].title, QStringLiteral("Validation failed"));
  EXPECT_TRUE(presenter_.boxes[1].prompt.contains(QStringLiteral("LIMIT_BY_BYTES_SETPOINT")));  // order: datapoints, bytes, days
  EXPECT_EQ(model.datapointsSetpoint, QStringLiteral("60480"));
  EXPECT_EQ(model.bytesSetpoint, QStringLiteral("483840"));
  EXPECT_EQ(item("SOURCE\\CACHE\\LIMIT_BY_DAYS_SETPOINT"), QStringLiteral("300"));
}

TEST_F(ModelsTest, CacheSettingsReportAStoreWithoutTheirKeys) {
  // This store defines only ENABLED. Load fails, and Apply fails before writing anything, so
  // ENABLED stays FALSE.
  QorConfiguration bare(QStringLiteral("k"));
  bare.DefineTree(QStringLiteral("SOURCE\\CACHE\\ENABLED"), QStringLiteral("FALSE"));
  CommonTypeConfigCacheModel model(bare, boxes_);
  EXPECT_FALSE(model.Load());
  model.enabled = true;
  EXPECT_FALSE(model.Apply());
  EXPECT_EQ(bare.item(QStringLiteral("SOURCE\\CACHE\\ENABLED")), QStringLiteral("FALSE"));  // nothing half-applied
  ASSERT_EQ(presenter_.boxes.size(), 2u);
  EXPECT_EQ(presenter_.boxes[0].prompt, QStringLiteral("Failed to refresh UI from CONFIG"));
  EXPECT_EQ(presenter_.boxes[1].prompt, QStringLiteral("Unable to apply settings"));
}

TEST_F(ModelsTest, SourceReadTestShowsTheResultOrWhyThereIsNone) {
  const DateTime hour = DateTime::of(2002, 1, 14, 6);
  // One tag with 2.0 and 4.0 a minute apart. AVERAGE gives 3. TOTAL with low range 3 gives 4, so
  // the 2.0 is left out. Low range 5 leaves nothing, which shows [NULL].
  writeFile(hour, {{"BIO", {{"FIT_6001_1", {{hour, 2.0}, {hour.addMinutes(1), 4.0}}}}}});
  CommonTestSourceModel model(services(), boxes_);
  // The defaults must cover the written hour, or the cases below would find no data.
  EXPECT_EQ(model.statistic, QStringLiteral("AVERAGE"));
  EXPECT_EQ(model.startDate, DateTime::of(2002, 1, 14));
  EXPECT_EQ(model.endDate, DateTime::of(2002, 1, 15));
  model.sourceTag = QStringLiteral("BIO.FIT_6001_1");
  struct Case {
    const char* statistic;
    const char* lowRange;
    bool text;
    const char* shown;
    const char* title;
  } cases[] = {
      {"AVERAGE", "", false, "3", "Double Result"},
      {"TOTAL", "3", false, "4", "Double Result"},
      {"TOTAL", "5", false, "[NULL]", "Double Result"},
      {"LAST", "", true, "4", "Text Result"},
      {"MEDIAN", "", false, "Input Validation Failed. Try different input.", "Source Read Test"},
      {"AVERAGE", "low", false, "Input Validation Failed. Try different input.", "Source Read Test"},
  };
  for (const Case& c : cases) {
    model.statistic = QString::fromLatin1(c.statistic);
    model.lowRange = QString::fromLatin1(c.lowRange);
    const QString shown = c.text ? model.TestReadString() : model.TestReadDouble();
    EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.statistic << " " << c.lowRange;
    // Every request raises a box, including the validation failures, and its prompt equals the
    // returned text.
    ASSERT_FALSE(presenter_.boxes.empty());
    EXPECT_EQ(presenter_.boxes.back().prompt, shown);
    EXPECT_EQ(presenter_.boxes.back().title, QString::fromLatin1(c.title));
  }

  // No data file in the range: the request logs the execution error and shows no value.
  model.statistic = QStringLiteral("AVERAGE");
  model.lowRange.clear();
  // No file exists for 2003, so the read fails as an execution error, which is checked in the log.
  model.startDate = DateTime::of(2003, 1, 1);
  model.endDate = DateTime::of(2003, 1, 2);
  EXPECT_EQ(model.TestReadDouble(), QStringLiteral("[NULL]"));
  EXPECT_TRUE(log_.contains(QStringLiteral("Execution Error occured reading source data")));
}

}  // namespace
}  // namespace qor
