#pragma once
// A log line as the sinks that leave the process store it (the file, standard error): no
// text from outside, a server's answer say, can start a line of its own or reach a
// terminal as an escape sequence, and no single line can swamp the log.

#include <cstddef>
#include <span>
#include <string_view>

namespace sky {

// Stored lines keep at most this much of their text.
inline constexpr std::size_t kMaxStoredLineText = 4096;
// Room for a stored line: its text, the note of a cut and the newline.
inline constexpr std::size_t kMaxStoredLineBytes = kMaxStoredLineText + 64;

using StoredLineBuffer = std::span<char, kMaxStoredLineBytes>;

// Writes the line `head` + `text` into `out` as it is stored and returns its length:
// control characters other than tab escaped ("\n", "\r", "\x1b"), everything else as it
// stands; a line that would pass kMaxStoredLineText is cut there (never inside a character
// or an escape), with a note of the whole line's length; then a newline.
std::size_t FormatStoredLine(std::string_view head, std::string_view text, StoredLineBuffer out);

}  // namespace sky
