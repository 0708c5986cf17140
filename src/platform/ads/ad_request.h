#pragma once

namespace sky {

// What a load asks of the network. The game asks with no options, so there are none yet.
struct AdRequest {};

}  // namespace sky
