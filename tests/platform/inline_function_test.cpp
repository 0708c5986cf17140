#include "platform/inline_function.h"

#include <gtest/gtest.h>

#include <memory>

namespace sky {
namespace {

using Adder = InlineFunction<int(int), 32>;

// Copies hold copies of the captures, each released with its copy: the capture's use count
// tells.
TEST(InlineFunction, CopiesCallAndReleaseTheirOwnCaptures) {
  auto token = std::make_shared<int>(10);
  Adder empty;
  EXPECT_FALSE(empty);
  {
    Adder add = [token](int x) { return *token + x; };
    EXPECT_EQ(token.use_count(), 2);
    Adder copy = add;
    EXPECT_EQ(token.use_count(), 3);
    EXPECT_EQ(copy(5), 15);
    copy = [](int x) { return -x; };  // replacing a callable releases the old one
    EXPECT_EQ(token.use_count(), 2);
    EXPECT_EQ(copy(5), -5);
    copy = add;
    const Adder& same = copy;
    copy = same;  // assigning a function to itself keeps it
    EXPECT_EQ(token.use_count(), 3);
    empty = add;
    EXPECT_EQ(empty(1), 11);
  }
  EXPECT_EQ(token.use_count(), 2);  // `empty` still holds one
  empty = Adder();
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_FALSE(empty);
}

}  // namespace
}  // namespace sky
