/*
 * Reads, writes and lists text entries in window.localStorage through small JavaScript functions.
 * These catch what the browser throws and answer with 0 or the keys found so far, so a refusal
 * reaches C++ as a plain result. Texts from JavaScript arrive as malloc'ed UTF-8, which the C++
 * side copies into strings and frees.
 */
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace sky::browser_storage {
namespace {

// Strings made by JavaScript with malloc, freed when they go out of scope.
using JsString = std::unique_ptr<char, decltype(&std::free)>;

// clang-format off
EM_JS(char*, js_storage_get, (const char* key), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    // An entry that holds an empty text still gives a non-null pointer, so Get can tell it from an
    // absent one.
    return value === null ? 0 : allocateUTF8(value);
  } catch (e) {
    return 0;
  }
});

EM_JS(int, js_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

// The keys, each followed by a NUL, the whole ended by another NUL.
EM_JS(char*, js_storage_keys, (const char* prefix), {
  const wanted = UTF8ToString(prefix);
  let keys = "";
  try {
    for (let i = 0; i < window.localStorage.length; ++i) {
      const key = window.localStorage.key(i);
      if (key !== null && key.startsWith(wanted)) keys += key + String.fromCharCode(0);
    }
  } catch (e) {
  }
  const size = lengthBytesUTF8(keys) + 2;
  const text = _malloc(size);
  stringToUTF8(keys, text, size);
  HEAPU8[text + size - 1] = 0;
  return text;
});
// clang-format on

}  // namespace

std::optional<std::string> Get(const std::string& key) {
  const JsString value(js_storage_get(key.c_str()), &std::free);
  if (!value) return std::nullopt;
  return std::string(value.get());
}

bool Set(const std::string& key, const std::string& value) {
  return js_storage_set(key.c_str(), value.c_str()) != 0;
}

std::vector<std::string> KeysWithPrefix(const std::string& prefix) {
  const JsString keys(js_storage_keys(prefix.c_str()), &std::free);
  std::vector<std::string> found;
  // Keys "ab" and "c" arrive as ab, NUL, c, NUL, NUL: the walk steps 3 bytes, then 2, and stops at
  // the last NUL.
  for (const char* key = keys.get(); *key; key += found.back().size() + 1) found.emplace_back(key);
  return found;
}

}  // namespace sky::browser_storage
