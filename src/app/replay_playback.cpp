/*
 * Feeds recorded frames back into the input door, the HTTP client and the log, and stops at the
 * first frame the game does not reproduce. Begin() comes once, before the first PlayFrame(). Each
 * PlayFrame() refills the one frame_, hands its events over, ticks the world and then compares.
 * Both kinds of mismatch leave through Disagree() as a ReplayError, which the caller reports.
 */
#include "app/replay_playback.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include "app/game_version.h"
#include "app/replay_http.h"
#include "platform/log.h"
#include "platform/world.h"

namespace sky {

std::unique_ptr<ReplayReader> OpenReplay(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    std::cerr << "skylanes: cannot read the replay '" << file << "'\n";
    return nullptr;
  }
  std::unique_ptr<ReplayReader> reader;
  try {
    // From C++20 on, str() on an rvalue stream gives up its buffer, so a long replay is not copied
    // here.
    reader = std::make_unique<ReplayReader>(std::move(bytes).str());
  } catch (const ReplayError& e) {
    ReportStoppedReplay(file, e);
    return nullptr;
  }
  // Another version may still play the same; the checks in the frames tell when it does not.
  if (reader->Header().game_version != kGameVersion) {
    std::cerr << "skylanes: " << file << " was recorded by version "
              << reader->Header().game_version << " of the game, this is " << kGameVersion << "\n";
  }
  return reader;
}

void ReportStoppedReplay(const std::string& file, const ReplayError& error) {
  std::cerr << "skylanes: " << file << ": " << error.what() << "\n";
}

AdSettings ReplayAds(const ReplayHeader& header) {
  // Settings not set below keep the defaults of AdSettings.
  AdSettings settings;
  settings.enabled = header.ads;
  settings.auto_close = header.ad_auto_close;
  return settings;
}

void ReplayPlayback::Begin(World& world) {
  for (const std::string& line : reader_.Prelude()) Log::Write(line);
  // Set before the first scene loads, so that the scene's own code already finds the recorded
  // value.
  world.GetScreen().full_screen = reader_.StartsFullScreen();
  door_.LoadFirstScene(world);
}

bool ReplayPlayback::PlayFrame(World& world) {
  if (!reader_.Next(frame_)) return false;
  for (ReplayEvent& event : frame_.events) {
    if (const auto* note = std::get_if<LogNote>(&event)) Log::Write(note->line);
    if (const auto* act = std::get_if<ReplayAct>(&event)) door_.Act(world, *act);
    // The move leaves a hollow answer in frame_.events; the loop after the tick looks only at
    // StateCheck events, so nothing reads it again.
    if (auto* answer = std::get_if<HttpAnswer>(&event)) http_.Queue(std::move(*answer));
    if (const auto* typed = std::get_if<TypedText>(&event)) door_.Type(world, typed->text);
    if (const auto* moved = std::get_if<WindowMoved>(&event)) door_.Moved(world, *moved);
  }
  door_.Tick(world, frame_.real_dt, frame_.pointer, frame_.screen);
  // Asked after the tick because Queue() only stores an answer: one without a request is found out
  // at a later Poll().
  if (!http_.Disagreement().empty()) Disagree(http_.Disagreement());
  for (const ReplayEvent& event : frame_.events) {
    // A check holds the fingerprint of the world after its tick, so it cannot be compared in the
    // first loop.
    const auto* check = std::get_if<StateCheck>(&event);
    if (check && check->value != StateFingerprint(world)) {
      Disagree("the game's state parts from the recorded one (a different build?)");
    }
  }
  return true;
}

void ReplayPlayback::Disagree(const std::string& what) const {
  throw ReplayError("replay frame " + std::to_string(reader_.FrameNumber()) + ": " + what);
}

}  // namespace sky
