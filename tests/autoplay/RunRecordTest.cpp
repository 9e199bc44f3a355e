#include "autoplay/RunRecord.h"

#include <gtest/gtest.h>

using autoplay::RunRecord;

namespace {

TEST(RunRecordTest, ALostLevelIsRetriedUntilItIsLostThreeTimesInARow) {
    RunRecord run(5);
    run.Lost(2);
    run.Lost(2);
    run.Won(2, 10);
    run.Lost(3); // a win in between starts the count again
    run.Lost(3);
    EXPECT_FALSE(run.GaveUp());
    EXPECT_FALSE(run.Done());
    run.Lost(3);
    EXPECT_TRUE(run.GaveUp());
    EXPECT_TRUE(run.Done());
    EXPECT_FALSE(run.AllWon());
    EXPECT_EQ(run.losses(), 5);
    EXPECT_EQ(run.retries(), 4) << "the last loss is not retried";
    EXPECT_EQ(run.Summary().back(), "gave up: level 3 lost 3 times in a row");
}

TEST(RunRecordTest, LossesOnDifferentLevelsAreNotInARow) {
    RunRecord run(3);
    run.Lost(1);
    run.Lost(1);
    run.Lost(2); // a level lost the first time, e.g. after the bot left one by the back button
    EXPECT_FALSE(run.GaveUp());
}

TEST(RunRecordTest, TheRunIsDoneWhenTheWantedLevelsAreWon) {
    RunRecord run(2);
    run.Won(1, 5);
    EXPECT_FALSE(run.Done());
    run.Lost(2);
    run.Won(2, 7);
    EXPECT_TRUE(run.Done());
    EXPECT_TRUE(run.AllWon());
    EXPECT_EQ(run.Summary().front(), "summary: 2 won, 1 lost, 1 retry");
}

TEST(RunRecordTest, TheSummaryGivesTheMedianWinTimePerGroupOfFiveLevels) {
    RunRecord run(9);
    // Levels 1-5 in 9, 5, 7, 30 and 6 s: median 7. Levels 6-9 in 10, 20, 40 and 12 s: an even
    // count, the mean of the middle two, 16.
    for (auto [level, seconds] : {std::pair{1, 9.0},
                                  {2, 5.0},
                                  {3, 7.0},
                                  {4, 30.0},
                                  {5, 6.0},
                                  {6, 10.0},
                                  {7, 20.0},
                                  {8, 40.0},
                                  {9, 12.0}})
        run.Won(level, seconds);
    std::vector<std::string> lines = run.Summary();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "summary: 9 won, 0 lost, 0 retries");
    EXPECT_EQ(lines[1], "median time: levels 1-5 7.0 s, levels 6-10 16.0 s");
}

TEST(RunRecordTest, ARunWithoutAWinHasNoMedians) {
    RunRecord run(1);
    run.Lost(4);
    std::vector<std::string> lines = run.Summary();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "summary: 0 won, 1 lost, 1 retry");
}

} // namespace
