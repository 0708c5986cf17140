/*
 * Shows that posts end in a network error with status 0 and an empty response, and that the
 * outcome arrives with Poll, not with Post.
 */
#include "platform/no_server_http_client.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(NoServerHttpClient, EveryPostFailsAsANetworkErrorAtTheNextPoll) {
  NoServerHttpClient client;
  const auto first = client.Post("api/setrecord", "{}", {{"Content-Type", "application/json"}});
  auto dropped = client.Post("api/getrecord", "{}", {});
  EXPECT_FALSE(first->IsDone());
  // Dropping the handle while its request is pending checks that Poll copes without a holder.
  dropped.reset();
  client.Poll();
  ASSERT_TRUE(first->IsDone());
  EXPECT_TRUE(first->IsNetworkError());
  EXPECT_FALSE(first->IsHttpError());
  EXPECT_EQ(first->StatusCode(), 0);
  EXPECT_EQ(first->ResponseText(), "");
  EXPECT_EQ(first->ErrorMessage(), "no server configured");

  const auto later = client.Post("api/setrecord", "{}", {});
  client.Poll();
  EXPECT_TRUE(later->IsNetworkError());
}

}  // namespace
}  // namespace sky
