// The connection progress window's rule: the attempt runs at the first activation only.
#include <gtest/gtest.h>

#include "importer/core/login/common_ui_connect_progress_model.h"

namespace qor {
namespace {

TEST(ConnectProgressModelTest, TheAttemptRunsOnceAtTheFirstActivation) {
  CommonUIConnectProgressModel model;
  EXPECT_FALSE(model.Activated());  // shown without an attempt (the modeless indicator)
  int attempts = 0;
  model.Arm([&attempts] { ++attempts; });
  EXPECT_TRUE(model.ShowOnActivate());
  EXPECT_TRUE(model.Activated());
  EXPECT_FALSE(model.Activated());  // activated again: no second connection
  EXPECT_FALSE(model.ShowOnActivate());
  EXPECT_EQ(attempts, 1);
  // The next modal showing gets its own attempt.
  model.Arm([&attempts] { attempts += 10; });
  EXPECT_TRUE(model.Activated());
  EXPECT_EQ(attempts, 11);
}

}  // namespace
}  // namespace qor
