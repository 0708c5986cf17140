#pragma once
// The browser's local storage, as the web backends use it: text under text keys. Every call
// survives a storage that the browser refuses (private browsing, quota, switched off).

#include <optional>
#include <string>
#include <vector>

namespace sky::browser_storage {

// The value, or nothing when it is absent or cannot be read.
std::optional<std::string> Get(const std::string& key);
// False when the browser refused to store it.
bool Set(const std::string& key, const std::string& value);
// Every key that starts with the prefix.
std::vector<std::string> KeysWithPrefix(const std::string& prefix);

}  // namespace sky::browser_storage
