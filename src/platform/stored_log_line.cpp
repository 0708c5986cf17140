#include "platform/stored_log_line.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace sky {
namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

// The index of the first control character from `from` on, looking no further than
// `limit` (nor past the text's end), where the search stops.
std::size_t FirstControl(std::string_view text, std::size_t from, std::size_t limit) {
  limit = std::min(limit, text.size());
  while (from < limit && !IsControl(text[from])) ++from;
  return from;
}

// The stored form of a control character.
std::string_view Escape(char c, std::array<char, 4>& room) {
  if (c == '\n') return "\\n";
  if (c == '\r') return "\\r";
  constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  room = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
  return {room.data(), room.size()};
}

// `end`, moved back to the start of a character: a cut between a UTF-8 lead byte and its
// continuation bytes would leave half a character.
std::size_t CharacterStart(std::string_view text, std::size_t end) {
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  return end;
}

class Writer {
 public:
  explicit Writer(StoredLineBuffer out) : out_(out) {}
  std::size_t TextRoom() const { return kMaxStoredLineText - size_; }
  void Put(std::string_view text) {
    std::copy(text.begin(), text.end(), out_.data() + size_);
    size_ += text.size();
  }
  void Put(std::size_t number) {
    size_ = static_cast<std::size_t>(
        std::to_chars(out_.data() + size_, out_.data() + out_.size(), number).ptr - out_.data());
  }
  std::size_t Size() const { return size_; }

 private:
  StoredLineBuffer out_;
  std::size_t size_ = 0;
};

// Writes as much of `line` as fits the text room; returns how much of it was written.
std::size_t PutEscaped(std::string_view line, Writer& out) {
  std::size_t read = 0;
  while (read < line.size()) {
    // A line of a megabyte is read no further than the cut.
    const std::size_t control = FirstControl(line, read, read + out.TextRoom() + 1);
    if (control - read > out.TextRoom()) {
      const std::size_t cut = CharacterStart(line, read + out.TextRoom());
      out.Put(line.substr(read, cut - read));
      return cut;
    }
    out.Put(line.substr(read, control - read));
    read = control;
    if (read == line.size()) break;
    std::array<char, 4> room;
    const std::string_view escape = Escape(line[read], room);
    if (escape.size() > out.TextRoom()) break;
    out.Put(escape);
    ++read;
  }
  return read;
}

}  // namespace

std::size_t FormatStoredLine(std::string_view head, std::string_view text, StoredLineBuffer out) {
  Writer writer(out);
  const bool whole =
      PutEscaped(head, writer) == head.size() && PutEscaped(text, writer) == text.size();
  if (!whole) {
    writer.Put(" [cut: the line has ");
    writer.Put(head.size() + text.size());
    writer.Put(" bytes]");
  }
  writer.Put("\n");
  return writer.Size();
}

}  // namespace sky
