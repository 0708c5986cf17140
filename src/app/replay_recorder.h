#pragma once
// Writes a session's replay as it is played. Frames are gathered in memory and written out
// at every 4 KiB, at least once a second, when the recorder goes and when the process dies
// of a crash signal, so that a frame costs no system call and a crash keeps every whole
// frame before it (a SIGKILL, the last second at most).
//
// It is also a log sink: a line written outside the world's own code (the runner's, the
// script player's) is kept with the frame, so that a replay writes the same log.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_format.h"
#include "platform/log.h"

namespace sky {

class ReplayRecorder final : public LogSink {
 public:
  // Null, with the reason in `error`, when the file cannot be made.
  static std::unique_ptr<ReplayRecorder> Create(const std::filesystem::path& file,
                                                std::string& error);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void Write(std::string_view line) override;
  void WriteJoined(std::string_view head, std::string_view text) override;
  // Off while the world's own code runs, whose lines a replay writes by itself.
  void SetCapturing(bool capturing) { capturing_ = capturing; }

  // Once the session knows its progress and device; lines kept until then stay kept.
  void WriteHeader(const ReplayHeader& header);
  // The lines kept so far belong before the first scene, which starts in full screen or
  // not; frames follow.
  void BeginFrames(bool full_screen);
  // The frame being gathered: the door and the network add to it during the frame.
  ReplayFrame& Pending() { return pending_; }
  void EndFrame();

  // Writes out what is gathered; safe inside a signal handler.
  void FlushAfterCrash();

 private:
  explicit ReplayRecorder(int fd);
  void Append(const std::string& record);
  void WriteOut();

  int fd_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  std::string scratch_;
  ReplayEncoder encoder_;
  ReplayFrame pending_;
  std::vector<std::string> prelude_;
  bool in_prelude_ = true;
  bool capturing_ = true;
  int64_t frames_ = 0;
  std::chrono::steady_clock::time_point written_;
};

}  // namespace sky
