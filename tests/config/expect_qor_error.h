#pragma once
// Checks that a call raises QorError with the given number and description.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/core/qor_error.h"

namespace qor::test {

inline void expectQorError(int number, const QString& description, const std::function<void()>& call,
                           const char* what) {
  try {
    call();
    ADD_FAILURE() << what << ": no error raised";
  } catch (const QorError& e) {
    EXPECT_EQ(e.number(), number) << what;
    EXPECT_EQ(e.description(), description) << what;
  }
}

}  // namespace qor::test
