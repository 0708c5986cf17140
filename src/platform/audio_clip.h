#pragma once
// A sound: mono samples from -1 to 1 at a sample rate. The game makes its sounds in code
// (synth.h) and ships no sound files.

#include <memory>
#include <vector>

namespace sky {

struct AudioClip {
  std::vector<float> samples;
  int sample_rate = 22050;

  // In seconds.
  double Length() const {
    return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0;
  }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace sky
