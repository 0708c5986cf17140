#include "app/replay_recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace sky {
namespace {

constexpr size_t kBufferBytes = size_t{64} << 10;
constexpr size_t kWriteOutBytes = size_t{4} << 10;
// The clock is read every this many frames, to write out at least once a second.
constexpr int64_t kClockFrames = 64;
constexpr auto kWriteOutAge = std::chrono::seconds(1);

// The one recording of the process, for the crash handler.
ReplayRecorder* g_recording = nullptr;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[std::size(kCrashSignals)];

// As the log does: write out, then hand the signal on to the handler before this one.
void FlushOnCrash(int signal, siginfo_t* info, void*) {
  if (g_recording) g_recording->FlushAfterCrash();
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
  }
  if (info->si_code <= 0) raise(signal);
}

void InstallCrashHandler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = FlushOnCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
      sigaction(kCrashSignals[i], &action, &g_previous[i]);
    }
    return true;
  }();
  (void)installed;
}

// A replay that cannot be written (a full disk) must not stop the game.
void WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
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
  g_recording = this;
  InstallCrashHandler();
}

ReplayRecorder::~ReplayRecorder() {
  if (in_prelude_) BeginFrames(false);
  encoder_.EndRun(scratch_);
  Append(scratch_);
  WriteOut();
  g_recording = nullptr;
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
  pending_.events.clear();
  ++frames_;
  const bool due =
      used_ >= kWriteOutBytes ||
      (frames_ % kClockFrames == 0 && std::chrono::steady_clock::now() - written_ >= kWriteOutAge);
  if (!due) {
    Append(scratch_);
    return;
  }
  encoder_.EndRun(scratch_);
  Append(scratch_);
  WriteOut();
}

void ReplayRecorder::Append(const std::string& record) {
  if (record.empty()) return;
  if (used_ + record.size() > buffer_.size()) {
    WriteOut();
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
  if (encoder_.WaitingRun(run)) WriteAll(fd_, &run, 1);
}

}  // namespace sky
