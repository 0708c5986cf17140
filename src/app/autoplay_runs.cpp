/*
 * Cuts the stream of frames into runs by watching which screens show, and prints statistics over
 * them. AfterFrame is a small state machine: it notes time and earnings when the menu gives way,
 * waits for the game-over panel, and stores the differences once that panel has gone. It must run
 * after each frame, because a start is recognised by the menu having shown at the previous call.
 */
#include "app/autoplay_runs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>

#include "app/screen_events.h"
#include "game/game_manager.h"
#include "platform/preference_store.h"
#include "platform/world.h"

namespace sky {
namespace {

bool Shows(const ScreensShown& screens, ScriptEvent screen) {
  return screens[static_cast<size_t>(screen)];
}

// The saved coins less what upgrades cost so far: what the runs have earned in all.
int64_t Earned(const World& world, int64_t coins_spent) {
  // Spending is added back, so a purchase leaves the sum unchanged: 100 saved with 0 spent and 60
  // saved with 40 spent both give 100.
  return world.Prefs().GetInt("Coin") + coins_spent;
}

// Whole numbers as such, halves (an even count's median) and times with one decimal.
void Figure(std::ostream& out, double value) {
  if (value == std::floor(value)) {
    out << static_cast<int64_t>(value);
  } else {
    out << std::fixed << std::setprecision(1) << value << std::defaultfloat;
  }
}

double Tenths(double seconds) { return std::round(seconds * 10) / 10; }

// `runs` must not be empty, since the first and last values are read; PrintRunSummary checks that.
void Line(std::ostream& out, const char* what, const std::vector<RunRecord>& runs,
          const std::function<double(const RunRecord&)>& field) {
  std::vector<double> values;
  for (const RunRecord& run : runs) values.push_back(field(run));
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  out << what << ": min ";
  Figure(out, values.front());
  out << " / median ";
  // With five values both indices are 2, the middle one; with four they are 1 and 2, whose mean is
  // taken.
  Figure(out, (values[(n - 1) / 2] + values[n / 2]) / 2);
  out << " / max ";
  Figure(out, values.back());
  out << '\n';
}

}  // namespace

void RunTracker::AfterFrame(World& world, int64_t coins_spent) {
  const ScreensShown screens = ObserveScreens(nullptr);
  const bool menu = Shows(screens, ScriptEvent::kMenu);
  const bool game_over = Shows(screens, ScriptEvent::kGameOver);
  if (!playing_ && menu_ && !menu && !game_over) {
    playing_ = true;
    start_time_ = world.GetTime().time;
    start_coins_ = Earned(world, coins_spent);
  } else if (playing_ && game_over) {
    over_ = true;
  } else if (over_ && !game_over) {
    // The panel has gone, so the result is read from the saved preferences, whereas Current reads
    // the live game manager.
    runs_.push_back({world.Prefs().GetInt("Level"), Earned(world, coins_spent) - start_coins_,
                     world.GetTime().time - start_time_});
    playing_ = over_ = false;
  }
  menu_ = menu;
}

std::optional<RunRecord> RunTracker::Current(World& world, int64_t coins_spent) const {
  const GameManager* gm = GameManager::Instance();
  if (!playing_ || over_ || !gm) return std::nullopt;
  return RunRecord{gm->Level, gm->coin + coins_spent - start_coins_,
                   world.GetTime().time - start_time_};
}

void PrintRunSummary(std::ostream& out, const std::vector<RunRecord>& runs,
                     const std::optional<RunRecord>& unfinished) {
  out << "runs ended: " << runs.size() << '\n';
  if (!runs.empty()) {
    Line(out, "levels reached", runs, [](const RunRecord& r) { return r.level; });
    Line(out, "coins earned", runs,
         [](const RunRecord& r) { return static_cast<double>(r.coins); });
    Line(out, "run length (game seconds)", runs,
         [](const RunRecord& r) { return Tenths(r.seconds); });
  }
  if (!unfinished) return;
  out << "still going: level " << unfinished->level << ", " << unfinished->coins
      << " coins earned, after ";
  Figure(out, Tenths(unfinished->seconds));
  out << " game seconds\n";
}

}  // namespace sky
