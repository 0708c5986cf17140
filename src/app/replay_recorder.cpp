/*
 * Encodes each gathered frame into scratch_, copies the bytes into a fixed buffer and passes that
 * to the file in larger pieces. The order of calls is the order in the file: WriteHeader() goes
 * straight to the descriptor, BeginFrames() then buffers the prelude, and EndFrame() follows once
 * a frame. Log lines join the prelude until BeginFrames() and the pending frame after it.
 */
#include "app/replay_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/crash_safe_file.h"

namespace sky {
namespace {

constexpr size_t kBufferBytes = size_t{64} << 10;
constexpr size_t kWriteOutBytes = size_t{4} << 10;
// The clock is read every this many frames, to write out at least once a second.
constexpr int64_t kClockFrames = 64;
constexpr auto kWriteOutAge = std::chrono::seconds(1);

// Writes out what the recording holds when the process crashes.
void FlushRecordingOnCrash(void* recorder) {
  static_cast<ReplayRecorder*>(recorder)->FlushAfterCrash();
}

}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::Create(const std::filesystem::path& file,
                                                       std::string& error) {
  // Owner-only, as the log: it holds the device id.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(fd));
}

ReplayRecorder::ReplayRecorder(int fd)
    : fd_(fd), buffer_(kBufferBytes), written_(std::chrono::steady_clock::now()) {
  // The buffer has its full size by now, so the crash handler finds memory it can write out
  // without allocating.
  FlushOnCrash(FlushRecordingOnCrash, this);
}

ReplayRecorder::~ReplayRecorder() {
  // A session that ends before its first frame still gets its prelude, with the log lines kept so
  // far.
  if (in_prelude_) BeginFrames(false);
  scratch_.clear();  // it still holds the last frame, which is already in the buffer
  encoder_.EndRun(scratch_);
  Append(scratch_);
  WriteOut();
  // Comes before close(), so that a later crash cannot reach a closed descriptor or a destroyed
  // recorder.
  ForgetOnCrash(this);
  close(fd_);
}

void ReplayRecorder::Write(std::string_view line) {
  if (!capturing_) return;
  if (in_prelude_) {
    prelude_.emplace_back(line);
  } else {
    pending_.events.emplace_back(LogNote{std::string(line)});
  }
}

void ReplayRecorder::WriteJoined(std::string_view head, std::string_view text) {
  if (capturing_) LogSink::WriteJoined(head, text);
}

void ReplayRecorder::WriteHeader(const ReplayHeader& header) {
  const std::string bytes = ReplayEncoder::Header(header);
  WriteAll(fd_, bytes.data(), bytes.size());
}

void ReplayRecorder::BeginFrames(bool full_screen) {
  in_prelude_ = false;
  Append(ReplayEncoder::Prelude(prelude_, full_screen));
  prelude_.clear();
}

void ReplayRecorder::EndFrame() {
  scratch_.clear();
  encoder_.Frame(pending_, scratch_);
  // Only the events are emptied; the other fields of the frame keep their values until they are
  // set again.
  pending_.events.clear();
  ++frames_;
  // used_ does not count the new frame yet: with 4000 bytes held, a 200-byte frame is only
  // buffered, and the next one finds 4200 and writes out. The clock is read only when the frame
  // count divides by 64.
  const bool due =
      used_ >= kWriteOutBytes ||
      (frames_ % kClockFrames == 0 && std::chrono::steady_clock::now() - written_ >= kWriteOutAge);
  if (!due) {
    Append(scratch_);
    return;
  }
  // The encoder may hold back a run of frames; ending it first puts the run into this write.
  encoder_.EndRun(scratch_);
  Append(scratch_);
  WriteOut();
}

void ReplayRecorder::Append(const std::string& record) {
  if (record.empty()) return;
  if (used_ + record.size() > buffer_.size()) {
    WriteOut();
    // A record larger than the whole buffer goes straight to the file, after WriteOut() has sent
    // the older bytes, so the order holds.
    if (record.size() > buffer_.size()) {
      WriteAll(fd_, record.data(), record.size());
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, record.data(), record.size());
  used_ += record.size();
}

void ReplayRecorder::WriteOut() {
  WriteAll(fd_, buffer_.data(), used_);
  used_ = 0;
  written_ = std::chrono::steady_clock::now();
}

void ReplayRecorder::FlushAfterCrash() {
  WriteAll(fd_, buffer_.data(), used_);
  used_ = 0;
  char run = 0;
  // A run still waiting in the encoder is not in the buffer. It fits in one byte, which a local
  // variable holds without allocating.
  if (encoder_.WaitingRun(run)) WriteAll(fd_, &run, 1);
}

}  // namespace sky
