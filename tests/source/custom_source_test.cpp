/*
 * Tests CustomSource, which reads the data files the fixture writes into a data folder, one per
 * hour unless the configured name format says otherwise, and answers statistics over windows from
 * start up to, but not including, end. sourceFor prepares a source in the order these tests use: a
 * facility, then a variable, then tag, statistic and Validate; query then sets statistic and
 * window and calls GetDoubleResult. CacheFill loads one range for the current variable, and
 * PrepareForNextVariable drops it again. fileLoads counts file reads, and files().parses() counts
 * parses that a shared file cache can avoid. Other cases cover filters, validation, collector
 * keys, text values, rewritten, damaged or encoded files, folder checks, logging and UTC stamps.
 */
#include "importer/source/adapter/custom_source.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/source/source_fixture.h"

namespace qor {
namespace {

using test::FileContent;
using test::minutesOf;
using test::Samples;

// A function, not a constant: DateTime::of must not run during static initialisation.
DateTime kDay() { return DateTime::of(2026, 3, 1); }
// at(24) is midnight of the next day, which some tests use as an exclusive end.
DateTime at(int hour, int minute = 0) { return kDay().addHours(hour).addMinutes(minute); }

class CustomSourceTest : public test::SourceFixture {
 protected:
  // Asks the adapter for one window's statistic.
  SourceValue query(CustomSource& source, const char* statistic, DateTime start, DateTime end) {
    // The statistic and window are set on each call, so one source answers many windows in a row.
    source.setSourceStatistic(QString::fromLatin1(statistic));
    source.setStartDate(start);
    source.setEndDate(end);
    // Starting at true means the EXPECT_FALSE below proves that GetDoubleResult cleared the flag.
    bool executionError = true;
    const SourceValue v = source.GetDoubleResult(&executionError);
    EXPECT_FALSE(executionError);
    return v;
  }
  // Validate is expected to pass here. A failure is reported but the source is still returned, so
  // later checks of that test run on an invalid source.
  std::unique_ptr<CustomSource> sourceFor(const char* tag) {
    auto source = newSource();
    source->PrepareForNextFacility(0, 0, 0);
    source->PrepareForNextVariable();
    source->setSourceTag(QString::fromLatin1(tag));
    source->setSourceStatistic(QStringLiteral("AVERAGE"));
    EXPECT_TRUE(source->Validate());
    return source;
  }
};

// Worked sums: [10:00,11:00) = 1 + 2 + 4 = 7; [10:30,11:00) = 2 + 4 = 6; [10:00,10:30) = 1;
// [10:59,11:30) = 4 + 8 = 12, reading both files; [10:00,12:00) = 1 + 2 + 4 + 8 + 16 = 31.
TEST_F(CustomSourceTest, WindowIncludesItsStartAndExcludesItsEnd) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10), 1.0}, {at(10, 30), 2.0}, {at(10, 59), 4.0}}}}}});
  writeFile(at(11), {{"AREA1", {{"FLOW", {{at(11), 8.0}, {at(11, 30), 16.0}}}}}});
  auto source = sourceFor("AREA1.FLOW");
  struct Case {
    DateTime start, end;
    double total;
  } cases[] = {
      {at(10), at(11), 7.0},                  // 11:00 belongs to the next window
      {at(10, 30), at(11), 6.0},              // a sample stamped at the start counts
      {at(10, 0), at(10, 30), 1.0},           // one stamped at the end does not
      {at(10, 59), at(11, 30), 12.0},         // a window across two files
      {at(10, 0), at(12), 31.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(query(*source, "TOTAL", c.start, c.end), SourceValue(c.total)) << c.start.toText(DateFormat::Log).toStdString();
  }
  // COUNT over a window without samples gives missing, not 0. The results computed above release
  // the hold on the last run date.
  EXPECT_EQ(query(*source, "COUNT", at(10, 1), at(10, 30)), SourceValue());  // an empty window: missing
  EXPECT_FALSE(source->HoldLastRunDate());
}

// The filter values 0, 1, 1, 0 at 10:00 to 10:03 select among flows 10, 20, 30, 40 compared with
// the value 1. "=" keeps 20 + 30 = 50, "<>" keeps 10 + 40 = 50, and CYCLESTO keeps only 10:01,
// where the value changes to 1, giving 20. ">=" counts 2, "<" gives a first value of 10, and the
// unknown operator BETWEEN gives missing.
TEST_F(CustomSourceTest, FilterTagOnAnotherNodeSelectsTheSamples) {
  const FileContent content = {
      {"AREA1", {{"FLOW", {{at(10, 0), 10.0}, {at(10, 1), 20.0}, {at(10, 2), 30.0}, {at(10, 3), 40.0}}}}},
      {"AREA2", {{"PUMP", {{at(10, 0), 0.0}, {at(10, 1), 1.0}, {at(10, 2), 1.0}, {at(10, 3), 0.0}}},
                 {"FLOW", {{at(10, 0), 99.0}}}}},
  };
  writeFile(at(10), content);
  auto source = sourceFor("AREA1.FLOW");
  source->setFilterTag(QStringLiteral("AREA2.PUMP"));
  source->setFilterValue(1.0);
  struct Case {
    const char* op;
    const char* statistic;
    SourceValue expected;
  } cases[] = {
      {"=", "TOTAL", 50.0}, {"<>", "TOTAL", 50.0}, {"CYCLESTO", "TOTAL", 20.0}, {">=", "COUNT", 2.0},
      {"<", "FIRST", 10.0}, {"BETWEEN", "TOTAL", SourceValue()},
  };
  for (const Case& c : cases) {
    source->setFilterOp(QString::fromLatin1(c.op));
    EXPECT_EQ(query(*source, c.statistic, at(10), at(11)), c.expected) << c.op;
  }
  // The same tag name on the filter's node is a different tag.
  source->setFilterTag(QString());
  // With the filter cleared, AREA1.FLOW totals all four samples, 100, and the AREA2.FLOW sample of
  // 99 is not included.
  EXPECT_EQ(query(*source, "TOTAL", at(10), at(11)), SourceValue(100.0));
  auto other = sourceFor("AREA2.FLOW");
  EXPECT_EQ(query(*other, "TOTAL", at(10), at(11)), SourceValue(99.0));
}

// Each hour h holds one sample per minute m with the value h*100 + m, so each hourly average is
// h*100 + 29.5. One CacheFill over the day reads and parses each of the 24 files once.
TEST_F(CustomSourceTest, CacheFillOverADayServesEveryHourWithoutReadingAFile) {
  for (int h = 0; h < 24; ++h) {
    writeFile(at(h), {{"AREA1", {{"FLOW", minutesOf(at(h), [h](int m) { return h * 100.0 + m; })}}}});
  }
  auto cached = sourceFor("AREA1.FLOW");
  cached->setStartDate(at(0));
  cached->setEndDate(at(24));
  bool executionError = true;
  ASSERT_TRUE(cached->CacheFill(&executionError));
  EXPECT_FALSE(executionError);
  EXPECT_TRUE(cached->cacheFilled());
  const int64_t loadsAfterFill = cached->fileLoads();
  EXPECT_EQ(loadsAfterFill, 24);
  EXPECT_EQ(cached->files().parses(), 24);

  auto uncached = sourceFor("AREA1.FLOW");
  for (int h = 0; h < 24; ++h) {
    const SourceValue expected(h * 100.0 + 29.5);
    EXPECT_EQ(query(*cached, "AVERAGE", at(h), at(h + 1)), expected) << h;
    const int64_t before = uncached->fileLoads();
    EXPECT_EQ(query(*uncached, "AVERAGE", at(h), at(h + 1)), expected) << h;
    // Without a cache, each hour's query reads the file of that hour and the next, since the end
    // instant belongs to the next file. Hour 23 reads one file, because no file exists for the
    // next day.
    EXPECT_EQ(uncached->fileLoads() - before, h < 23 ? 2 : 1) << "the files of hour " << h << " and the next";
  }
  EXPECT_EQ(cached->fileLoads(), loadsAfterFill);
  EXPECT_EQ(cached->files().parses(), 24);
  // Even though the uncached source read most files twice, each was parsed once, so repeated reads
  // are served from parsed content.
  EXPECT_EQ(uncached->files().parses(), 24);  // each file parsed once although read twice

  // The next variable starts without a cache: its queries read files again.
  cached->PrepareForNextVariable();
  EXPECT_FALSE(cached->cacheFilled());
  query(*cached, "AVERAGE", at(5), at(6));
  EXPECT_EQ(cached->fileLoads(), loadsAfterFill + 2);
}

// No file lies in 13:00 to 15:00. CacheFill returns false, sets the error flag and logs the range.
TEST_F(CustomSourceTest, NoDataFileIsAnExecutionError) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10), 1.0}}}}}});
  auto source = sourceFor("AREA1.FLOW");
  source->setStartDate(at(13));
  source->setEndDate(at(15));
  bool executionError = false;
  EXPECT_FALSE(source->CacheFill(&executionError));
  EXPECT_TRUE(executionError);
  EXPECT_FALSE(source->cacheFilled());
  EXPECT_TRUE(log_.contains(QStringLiteral("Unable to get data from files in date range: 03/01/2026 13:00:00 to "
                                           "03/01/2026 15:00:00")));

  // A later result request gives missing and clears the flag, but logs the execution error. With
  // no computed result, the last run date stays held.
  executionError = true;
  EXPECT_EQ(source->GetDoubleResult(&executionError), SourceValue());
  EXPECT_FALSE(executionError);  // a result request never reports one
  EXPECT_TRUE(log_.contains(QStringLiteral("Execution Error occured reading source data")));
  EXPECT_EQ(source->GetTextResult(&executionError), SourceValue());
  EXPECT_TRUE(source->HoldLastRunDate());  // nothing computed for this facility
}

// A query only has to find a file in the range to release the hold, even when its window holds no
// sample. PrepareForNextFacility holds the date again and logs the three offsets.
TEST_F(CustomSourceTest, HoldLastRunDateUntilTheFirstResultOfAFacility) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10), 1.0}}}}}});
  auto source = sourceFor("AREA1.FLOW");
  EXPECT_TRUE(source->HoldLastRunDate());
  query(*source, "AVERAGE", at(10, 30), at(11));  // a file exists in the range, the window holds no sample
  EXPECT_FALSE(source->HoldLastRunDate());
  source->PrepareForNextFacility(60, 60, -300);
  EXPECT_TRUE(source->HoldLastRunDate());
  EXPECT_TRUE(log_.contains(QStringLiteral("GMT Offset [collector, facility, interface]: 60, 60, -300")));
}

// The server check is expected to be off with "NO" and on with "YES" in any case. When on, the
// delimiter is expected: "FLOW" fails, and ".FLOW", whose delimiter is its first character, fails
// as "not found", yet passes with "NO". The statistic is expected to be upper-cased and read
// without its argument: TIMEGT(5) and bare TIMELT pass, but TIME and MEDIAN do not.
TEST_F(CustomSourceTest, ValidatesStatisticTagAndDelimiter) {
  struct Case {
    const char* statistic;
    const char* tag;
    const char* containsServer;
    bool valid;
    const char* message;
  } cases[] = {
      {"timegt(5)", "AREA1.FLOW", "NO", true, nullptr},
      {"TIMELT", "FLOW", "NO", true, nullptr},
      {"maxtime", "FLOW", "NO", true, nullptr},
      {"MEDIAN", "AREA1.FLOW", "NO", false, "Validation Error : Unsupported Statistic 'MEDIAN'"},
      {"TIME", "AREA1.FLOW", "NO", false, "Validation Error : Unsupported Statistic 'TIME'"},
      {"AVERAGE", "", "NO", false, "Validation Error : Must provide a non-empty Source Tag"},
      {"AVERAGE", ".FLOW", "yes", false,
       "Validation Error : Delimiter not found in SourceTag. The interface expects the SourceTag to be in the format "
       "NODE.TAG"},
      {"AVERAGE", "FLOW", "YES", false, nullptr},
      {"AVERAGE", "AREA1.FLOW", "YES", true, nullptr},
      {"AVERAGE", ".FLOW", "NO", true, nullptr},
  };
  // Each case writes the key before building a fresh source, so every source reads that case's
  // setting. log_ keeps the lines of earlier cases.
  for (const Case& c : cases) {
    set("M52904\\SOURCETAG_CONTAINS_SERVER", QString::fromLatin1(c.containsServer));
    auto source = newSource();
    source->setSourceStatistic(QString::fromLatin1(c.statistic));
    source->setSourceTag(QString::fromLatin1(c.tag));
    EXPECT_EQ(source->Validate(), c.valid) << c.statistic << " " << c.tag;
    if (c.message) {
      EXPECT_TRUE(log_.contains(QString::fromLatin1(c.message))) << c.message;
    }
    if (c.valid) {
      // The key root of a valid source is expected to be the prefix under which the server setting
      // above was written.
      EXPECT_EQ(source->collectorKeyRoot(), QStringLiteral("M52904"));
    }
  }
}

// When a collector id is set, the source is expected to read its file format, points per file,
// server flag and delimiter under M777 and to use "::" to split the tag. The one daily file holds
// 5 and 7, so the day total is 12.
TEST_F(CustomSourceTest, ReadsTheCollectorKeysOfTheDesignatedCollector) {
  // Collector 777 writes daily files whose tags carry the node.
  const std::pair<const char*, const char*> keys[] = {{"M777\\XML_FILE_NAME_FORMAT", "YYYY-MM-DD"},
                                                      {"M777\\DATA_PTS_PER_FILE", "60"},
                                                      {"M777\\SOURCETAG_CONTAINS_SERVER", "YES"},
                                                      {"M777\\SOURCETAG_DELIMITER", "::"}};
  // DefineTree is used here instead of set for the four M777 keys; the "M52904" key written next
  // only steers how writeFile names the file, as its comment says.
  for (const auto& [key, value] : keys) config_.DefineTree(QString::fromLatin1(key), QString::fromLatin1(value));
  set("COLLECTOR_OPTIONS\\COLLECTOR_ID", QStringLiteral("777"));
  set("M52904\\XML_FILE_NAME_FORMAT", QStringLiteral("YYYY-MM-DD"));  // the writer of this test names files so
  writeFile(kDay(), {{"AREA1", {{"AREA1::FLOW", {{at(3), 5.0}, {at(20), 7.0}}}}}});
  auto source = sourceFor("AREA1::FLOW");
  EXPECT_EQ(source->collectorKeyRoot(), QStringLiteral("M777"));
  EXPECT_EQ(query(*source, "TOTAL", at(0), at(24)), SourceValue(12.0));

  set("COLLECTOR_OPTIONS\\COLLECTOR_ID", QStringLiteral("778"));  // no keys declared for it
  // Collector 778 has no keys, so Validate fails and reports the missing settings exactly once.
  auto orphan = newSource();
  orphan->setSourceStatistic(QStringLiteral("AVERAGE"));
  orphan->setSourceTag(QStringLiteral("AREA1::FLOW"));
  EXPECT_FALSE(orphan->Validate());
  EXPECT_TRUE(log_.lines().filter(QStringLiteral("Validation Error : Unable to read the collector settings under "
                                                  "'M778'")).size() == 1);
}

// A range from 10:37 to 12:20 reads the files of hours 10, 11 and 12. Counts: 12:00 to 12:20 gives
// 20 minutes, and the full range gives 23 + 60 + 20 = 103.
TEST_F(CustomSourceTest, ARangeStartingInsideAnHourStillReadsTheHourItEndsIn) {
  for (int h = 10; h <= 12; ++h) writeFile(at(h), {{"AREA1", {{"FLOW", minutesOf(at(h), [h](int) { return h; })}}}});
  auto source = sourceFor("AREA1.FLOW");
  source->setStartDate(at(10, 37));
  source->setEndDate(at(12, 20));
  bool executionError = false;
  ASSERT_TRUE(source->CacheFill(&executionError));
  EXPECT_EQ(source->fileLoads(), 3);
  EXPECT_EQ(query(*source, "COUNT", at(12), at(12, 20)), SourceValue(20.0));
  EXPECT_EQ(query(*source, "COUNT", at(10, 37), at(12, 20)), SourceValue(23.0 + 60 + 20));
}

// values() is indexed from 1, and each file is expected to take at least 60 slots. The 40-sample
// file takes 60, with slot 41 left at time 0. The 75-sample file takes 75, at slots 61 to 135. The
// file without the tag adds 60 empty slots from 136. Total 195; COUNT sees 40 + 75 = 115.
TEST_F(CustomSourceTest, ValueListReservesTheConfiguredPointsPerFile) {
  Samples forty, seventyFive;
  for (int i = 0; i < 40; ++i) forty.emplace_back(at(10).addSeconds(i * 30), QVariant(1.0));
  for (int i = 0; i < 75; ++i) seventyFive.emplace_back(at(11).addSeconds(i * 40), QVariant(2.0));
  writeFile(at(10), {{"AREA1", {{"FLOW", forty}}}});
  writeFile(at(11), {{"AREA1", {{"FLOW", seventyFive}}}});
  writeFile(at(12), {{"AREA1", {{"OTHER", {{at(12), 3.0}}}}}});  // the tag is missing: an empty block
  auto source = sourceFor("AREA1.FLOW");
  source->setStartDate(at(10));
  source->setEndDate(at(12, 59));
  bool executionError = false;
  ASSERT_TRUE(source->CacheFill(&executionError));
  const ValueList& values = source->values();
  ASSERT_EQ(values.Count(), 60u + 75u + 60u);
  EXPECT_EQ(values.at(40).time, at(10).addSeconds(39 * 30).secondsSinceZero());
  EXPECT_EQ(values.at(41).time, 0);  // reserved, never filled
  EXPECT_EQ(values.at(61).time, at(11).secondsSinceZero());
  EXPECT_EQ(values.at(135).time, at(11).addSeconds(74 * 40).secondsSinceZero());
  EXPECT_EQ(values.at(136).time, 0);
  EXPECT_EQ(query(*source, "COUNT", at(10), at(13)), SourceValue(115.0));

  set("M52904\\DATA_PTS_PER_FILE", QStringLiteral("none"));
  ASSERT_TRUE(source->CacheFill(&executionError));
  EXPECT_EQ(source->values().Count(), 60u + 75u + 60u);
  EXPECT_EQ(log_.lines().filter(QStringLiteral("WARNING: M52904\\DATA_PTS_PER_FILE holds 'none'")).size(), 1);
}

// A StringTable tag logs words, empty texts and numbers written as text: the words reach the text
// statistics, the numbers both passes, the empty texts neither; the numeric pass skips the words.
TEST_F(CustomSourceTest, TextValuesReachTheTextStatisticsAndEmptyValuesStayMissing) {
  // Each case writes its own hour, so the four cases never share a file.
  struct Case {
    const char* label;
    const char* encrypt;
    const char* compress;
    const char* lastWord;  // with "&" or "<" the plain file is read by the reader, not the scan
  } cases[] = {
      {"plain", "NO", "NO", "GRADE_C"},
      {"plain with escaped characters", "NO", "NO", "A&B <C>"},
      {"compressed", "NO", "YES", "A&B"},
      {"encrypted", "YES", "NO", "GRADE_C"},
  };
  int hour = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DateTime h = at(hour++);
    const QString lastWord = QString::fromLatin1(c.lastWord);
    // The empty text is the third sample, slot 3, and is expected to be read as NaN; " 12.50 " is
    // expected to be stored as the number 12.5.
    const Samples grade = {{h, QStringLiteral("GRADE_A")}, {h.addSeconds(60), QStringLiteral(" 12.50 ")},
                           {h.addSeconds(120), QStringLiteral("")},    {h.addSeconds(180), QStringLiteral("GRADE_B")},
                           {h.addSeconds(240), QStringLiteral("7")},   {h.addSeconds(300), lastWord}};
    const Samples flow = {{h, 1.0},           {h.addSeconds(60), 2.0},  {h.addSeconds(120), 4.0},
                          {h.addSeconds(180), 8.0}, {h.addSeconds(240), 16.0}, {h.addSeconds(300), 32.0}};
    writeFile(h, {{"AREA1", {{"GRADE", grade}, {"FLOW", flow}}}}, QString::fromLatin1(c.encrypt),
              QString::fromLatin1(c.compress));
    auto source = sourceFor("AREA1.GRADE");
    source->setStartDate(h);
    source->setEndDate(h.addSeconds(3600));
    bool executionError = false;
    ASSERT_TRUE(source->CacheFill(&executionError));
    const ValueList& values = source->values();
    ASSERT_EQ(values.Count(), 60u);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(values.at(i).time, h.addSeconds(60 * (i - 1)).secondsSinceZero()) << i;
    EXPECT_EQ(values.at(2).value, 12.5);  // numeric text is a number
    EXPECT_TRUE(std::isnan(values.at(3).value));  // the empty text: a missing value

    const auto text = [&](const char* statistic, DateTime start, DateTime end) {
      source->setSourceStatistic(QString::fromLatin1(statistic));
      source->setStartDate(start);
      source->setEndDate(end);
      bool error = true;
      const SourceValue v = source->GetTextResult(&error);
      EXPECT_FALSE(error);
      return v;
    };
    const DateTime end = h.addSeconds(3600);
    const QString stamp = h.toText(DateFormat::Log).left(14);  // "mm/dd/yyyy hh:"
    EXPECT_EQ(text("FIRST", h, end), SourceValue(QStringLiteral("GRADE_A")));
    EXPECT_EQ(text("LAST", h, end), SourceValue(lastWord));
    EXPECT_EQ(text("COUNT", h, end), SourceValue(5.0));  // the empty text is not counted
    // A text first sample holds both extremes: only numbers compete, and only against a number.
    EXPECT_EQ(text("MAXTIME", h, end), SourceValue(stamp + QStringLiteral("00:00")));
    EXPECT_EQ(text("FIRST", h.addSeconds(60), end), SourceValue(QStringLiteral("12.5")));
    EXPECT_EQ(text("MAXTIME", h.addSeconds(60), end), SourceValue(stamp + QStringLiteral("01:00")));
    EXPECT_EQ(text("MINTIME", h.addSeconds(60), end), SourceValue(stamp + QStringLiteral("04:00")));
    // The window ends before GRADE_B, and the empty text at 02:00 counts as no value, so the last
    // is 12.5. A window holding only that empty text has a COUNT of missing.
    EXPECT_EQ(text("LAST", h, h.addSeconds(180)), SourceValue(QStringLiteral("12.5")));  // the empty text is no value
    EXPECT_EQ(text("COUNT", h.addSeconds(120), h.addSeconds(180)), SourceValue());

    // The numeric pass takes the numbers only.
    EXPECT_EQ(query(*source, "AVERAGE", h, end), SourceValue(9.75));
    EXPECT_EQ(query(*source, "COUNT", h, end), SourceValue(2.0));
    EXPECT_EQ(query(*source, "MAXTIME", h, end), SourceValue());  // not a numeric statistic: nothing to write

    // As a filter tag, a text is a filter value no condition accepts.
    auto filtered = sourceFor("AREA1.FLOW");
    filtered->setFilterTag(QStringLiteral("AREA1.GRADE"));
    filtered->setFilterValue(7.0);
    // FLOW values 1, 2, 4, 8, 16, 32 against filter values compared with 7. "=" keeps the sample
    // where the grade is 7, giving 16. "<>" keeps only 12.5, giving 2, so the text samples are
    // rejected even by "<>". ">=" keeps 12.5 and 7, giving 2 + 16 = 18.
    for (const auto& [op, total] : {std::pair{"=", 16.0}, std::pair{"<>", 2.0}, std::pair{">=", 18.0}}) {
      filtered->setFilterOp(QString::fromLatin1(op));
      EXPECT_EQ(query(*filtered, "TOTAL", h, end), SourceValue(total)) << op;
    }
  }
}

// The collector may write an hour again while an import runs (a run by hand over a range): the
// next request that reads the file reads the new one, whether it fills the cache or reads its own
// window, also right after the folder was looked at for that request.
TEST_F(CustomSourceTest, AFileRewrittenDuringAnImportIsReadAfresh) {
  // Every minute of hour 10 gets the same value, so a half hour totals 30*value and the hour
  // averages value.
  const auto writeHour = [this](double value) {
    writeFile(at(10), {{"AREA1", {{"FLOW", minutesOf(at(10), [value](int) { return value; })}}}});
  };
  writeHour(1.0);
  auto perSlot = sourceFor("AREA1.FLOW");
  auto cached = sourceFor("AREA1.FLOW");
  cached->setStartDate(at(10));
  cached->setEndDate(at(11));
  bool executionError = false;
  ASSERT_TRUE(cached->CacheFill(&executionError));
  for (int round = 0; round < 3; ++round) {
    const double value = 1.0 + round;
    if (round > 0) writeHour(value);
    SCOPED_TRACE(round);
    // A half-hour query reads this hour's file even after the folder was just listed. Each round's
    // rewrite is expected to be seen, and both halves of a round share one parse, hence three
    // parses in all.
    ASSERT_TRUE(perSlot->DataFolderReachable());  // what the driver's port asks before every request
    EXPECT_EQ(query(*perSlot, "TOTAL", at(10), at(10, 30)), SourceValue(30 * value));
    EXPECT_EQ(query(*perSlot, "TOTAL", at(10, 30), at(11)), SourceValue(30 * value));
    // A filled cache serves its variable as it was read; the next variable's fill reads afresh.
    cached->PrepareForNextVariable();
    cached->setStartDate(at(10));
    cached->setEndDate(at(11));
    ASSERT_TRUE(cached->DataFolderReachable());
    ASSERT_TRUE(cached->CacheFill(&executionError));
    EXPECT_EQ(query(*cached, "AVERAGE", at(10), at(11)), SourceValue(value));
  }
  EXPECT_EQ(perSlot->files().parses(), 3);
}

// With a blank path and a filled cache the folder still counts as reachable. After the cache is
// dropped, a blank path, a missing folder or a file path each count as unreachable, and restoring
// the folder works again.
TEST_F(CustomSourceTest, DataFolderIsReachableWhenItCanBeListedOrTheCacheServes) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10), 2.0}}}}}});
  auto source = sourceFor("AREA1.FLOW");
  EXPECT_TRUE(source->DataFolderReachable());
  source->setStartDate(at(10));
  source->setEndDate(at(11));
  bool executionError = false;
  ASSERT_TRUE(source->CacheFill(&executionError));
  const QString folder = dataFolder_;
  set("M30871\\PATH", QStringLiteral("  "));
  EXPECT_TRUE(source->DataFolderReachable());  // served from the filled cache
  source->PrepareForNextVariable();
  EXPECT_FALSE(source->DataFolderReachable());  // no folder configured
  set("M30871\\PATH", folder + QStringLiteral("/missing"));
  EXPECT_FALSE(source->DataFolderReachable());
  set("M30871\\PATH", folder + QStringLiteral("/20260301_10Z.xml"));  // a file, not a folder
  EXPECT_FALSE(source->DataFolderReachable());
  set("M30871\\PATH", folder);
  EXPECT_TRUE(source->DataFolderReachable());
  EXPECT_EQ(query(*source, "TOTAL", at(10), at(11)), SourceValue(2.0));
}

// STATE has no value at 10:01, since its sample is stamped 10:01:30, so the flow of 2 there is
// dropped: total 1 + 4 = 5.
TEST_F(CustomSourceTest, FilterValuesMergeOnlyOnEqualTimeStamps) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10, 0), 1.0}, {at(10, 1), 2.0}, {at(10, 2), 4.0}}},
                                {"STATE", {{at(10, 0), 1.0}, {at(10, 1).addSeconds(30), 1.0}, {at(10, 2), 1.0}}}}}});
  auto source = sourceFor("AREA1.FLOW");
  source->setFilterTag(QStringLiteral("AREA1.STATE"));
  source->setFilterOp(QStringLiteral("="));
  source->setFilterValue(1.0);
  EXPECT_EQ(query(*source, "TOTAL", at(10), at(11)), SourceValue(5.0));  // 10:01 has no filter value
}

// writeFile's fourth argument turns on encryption and its fifth compression, so hour 10 is
// encrypted and hour 11 compressed: total 2 + 4 + 6 = 12.
TEST_F(CustomSourceTest, ReadsCompressedAndEncryptedFiles) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10), 2.0}, {at(10, 5), 4.0}}}}}}, QStringLiteral("YES"));
  writeFile(at(11), {{"AREA1", {{"FLOW", {{at(11), 6.0}}}}}}, QStringLiteral("NO"), QStringLiteral("YES"));
  auto source = sourceFor("AREA1.FLOW");
  EXPECT_EQ(query(*source, "TOTAL", at(10), at(12)), SourceValue(12.0));
}

// The truncated file for hour 11 adds nothing to either query. The second query reads it again
// without a second report, so exactly one line names it.
TEST_F(CustomSourceTest, ADamagedFileContributesNothingAndIsReportedOnce) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10), 2.0}}}}}});
  writeRaw(QStringLiteral("20260301_11Z.xml"), "<qordataxml><spec");
  auto a = sourceFor("AREA1.FLOW");
  EXPECT_EQ(query(*a, "TOTAL", at(10), at(12)), SourceValue(2.0));
  EXPECT_EQ(query(*a, "TOTAL", at(11), at(12)), SourceValue());
  const QStringList reports = log_.lines().filter(QStringLiteral("Unable to read data file "));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains(QStringLiteral("20260301_11Z.xml : LoadXmlFile failed due to "))) << reports[0].toStdString();
}

// Each call builds a new source with a new cache limit and imports three variables over the same
// three files. A limit of 256 parses each file once, giving 3. A limit of 0 keeps no parsed files
// for later variables, so each variable parses all three again, giving 9. The non-numeric "lots"
// warns and is expected to give 3 as well.
TEST_F(CustomSourceTest, ParsesEveryFileOnceForAllVariablesWithinTheMemoryBound) {
  for (int h = 0; h < 3; ++h) {
    writeFile(at(h), {{"AREA1", {{"FLOW", minutesOf(at(h), [](int m) { return m; })},
                                 {"LEVEL", minutesOf(at(h), [](int) { return 2.0; })}}}});
  }
  const auto importWith = [this](const QString& megabytes) {
    set("SOURCE\\CACHE\\FILE_CACHE_MB", megabytes);
    auto source = newSource();
    for (const char* tag : {"AREA1.FLOW", "AREA1.LEVEL", "AREA1.FLOW"}) {
      source->PrepareForNextVariable();
      source->setSourceTag(QString::fromLatin1(tag));
      source->setSourceStatistic(QStringLiteral("AVERAGE"));
      EXPECT_TRUE(source->Validate());
      source->setStartDate(at(0));
      source->setEndDate(at(3));
      bool executionError = false;
      EXPECT_TRUE(source->CacheFill(&executionError));
      // FLOW holds the minute number, so hour 1 averages 29.5; LEVEL is 2 at every minute.
      EXPECT_EQ(query(*source, "AVERAGE", at(1), at(2)), SourceValue(QString::fromLatin1(tag).endsWith("FLOW") ? 29.5 : 2.0));
    }
    return source->files().parses();
  };
  EXPECT_EQ(importWith(QStringLiteral("256")), 3);
  EXPECT_EQ(importWith(QStringLiteral("0")), 9);  // nothing kept beyond the file in use: every variable parses again
  EXPECT_EQ(importWith(QStringLiteral("lots")), 3);
  EXPECT_FALSE(log_.lines().filter(QStringLiteral("WARNING: SOURCE\\CACHE\\FILE_CACHE_MB holds 'lots'")).isEmpty());
}

// The description shows the upper-cased statistic, leaves the missing high limit empty, and prints
// numbers without trailing zeros, such as 2.5 and 1.
TEST_F(CustomSourceTest, DescribesTheQueryOnOneLine) {
  auto source = newSource();
  source->setSourceTag(QStringLiteral("AREA1.FLOW"));
  source->setSourceStatistic(QStringLiteral("timegt(5)"));
  source->setStartDate(at(10));
  source->setEndDate(at(11));
  source->setLowRangeFilter(0.0);
  source->setDeadBand(2.5);
  source->setFilterTag(QStringLiteral("AREA2.PUMP"));
  source->setFilterOp(QStringLiteral("="));
  source->setFilterValue(1.0);
  EXPECT_EQ(source->LogCustomSourceQuery(),
            QStringLiteral("[SourceTag:] AREA1.FLOW\t[SourceStat:] TIMEGT(5)\t[Date >= :] 03/01/2026 10:00:00 [ AND "
                           "Date < :] 03/01/2026 11:00:00\t[LowRange:] 0\t[HighRange:] \t[DeadBand:] 2.5\t[FilterTag:] "
                           "AREA2.PUMP\t[FilterOp:] =\t[FilterValue:] 1"));
  // The connection string is expected to be empty.
  EXPECT_EQ(source->GenerateSourceConnString(true), QString());
}

// The folder listing messages go to the activity callback in this exact order, while the file
// names and build progress go to the ordinary log.
TEST_F(CustomSourceTest, WritesTheFileListThroughTheActivityLog) {
  writeFile(at(10), {{"AREA1", {{"FLOW", {{at(10), 2.0}}}}}});
  QStringList activity;
  SourceServices s = services();
  s.activity = [&activity](const QString& text, int) { activity << text; };
  CustomSource source(s);
  source.setSourceTag(QStringLiteral("AREA1.FLOW"));
  source.setSourceStatistic(QStringLiteral("AVERAGE"));
  source.setStartDate(at(10));
  source.setEndDate(at(11));
  bool executionError = false;
  ASSERT_TRUE(source.CacheFill(&executionError));
  const QString folder = dataFolder_ + QStringLiteral("/");
  EXPECT_EQ(activity, (QStringList{QStringLiteral("Found and added ") + folder + QStringLiteral("20260301_10Z.xml"),
                                   QStringLiteral("Did not find file ") + folder, QStringLiteral("Got 1 files to load"),
                                   QStringLiteral("Finished Getting all filenames")}));
  EXPECT_TRUE(log_.contains(QStringLiteral("Get Filename: ") + folder + QStringLiteral("20260301_10Z.xml")));
  EXPECT_TRUE(log_.contains(QStringLiteral("ArrayBuild started")));
  EXPECT_TRUE(log_.contains(QStringLiteral("File in progress: ") + folder + QStringLiteral("20260301_10Z.xml")));
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// Revision-2 stamps are UTC and read as local time with the machine's offset of the moment.
TEST_F(CustomSourceTest, Revision2StampsAreShiftedToLocalTime) {
  // In POSIX TZ syntax "UTC-2" is two hours ahead of UTC, and tzset makes the C library read the
  // new value. The old value is restored at the end, so later tests see the machine's zone.
  const QByteArray oldTz = qgetenv("TZ");
  qputenv("TZ", "UTC-2");  // two hours ahead of UTC, no daylight saving
  tzset();
  writeRaw(QStringLiteral("20260301_14.xml"),
           "<qordataxml><spec revision=\"2\" collector=\"52904\" context=\"raw\" encrypted=\"False\" "
           "compressed=\"False\">x</spec><data>"
           "<r><s>AREA1</s><t>FLOW</t><d>2026-03-01T14:00:00Z</d><v>4</v><q/><u/><c/><a/><x/></r>"
           "<r><s>AREA1</s><t>FLOW</t><d>2026-03-01T14:30:00Z</d><v>6</v><q/><u/><c/><a/><x/></r>"
           "<r><s>AREA1</s><t>FLOW</t><d>2026-03-01T14:45:00Z</d><v>STOPPED</v><q/><u/><c/><a/><x/></r>"
           "</data><trace><r/></trace></qordataxml>");
  auto source = sourceFor("AREA1.FLOW");
  source->setStartDate(at(14));
  source->setEndDate(at(15));
  bool executionError = false;
  // Revision-2 stamps are read in local time: 14:00Z and 14:30Z become 16:00 and 16:30, and
  // STOPPED becomes 16:45. So [16:00,17:00) totals 4 + 6 = 10, the first from 16:30 is 6, LAST
  // text is STOPPED, and MAXTIME is 16:30, where the larger number sits.
  ASSERT_TRUE(source->CacheFill(&executionError));  // the file of 14:00 (legacy name without Z)
  EXPECT_EQ(query(*source, "TOTAL", at(16), at(17)), SourceValue(10.0));
  EXPECT_EQ(query(*source, "FIRST", at(16, 30), at(17)), SourceValue(6.0));
  source->setSourceStatistic(QStringLiteral("LAST"));
  EXPECT_EQ(source->GetTextResult(&executionError), SourceValue(QStringLiteral("STOPPED")));
  source->setSourceStatistic(QStringLiteral("MAXTIME"));
  EXPECT_EQ(source->GetTextResult(&executionError), SourceValue(QStringLiteral("03/01/2026 16:30:00")));
  if (oldTz.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", oldTz);
  }
  tzset();
}

}  // namespace
}  // namespace qor
