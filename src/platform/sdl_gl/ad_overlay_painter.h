#pragma once
// Draws the interstitial on screen over the whole game: our house ad card and, once it can
// be tapped, the close control in the rectangle the ad network hit-tests.

namespace sky {

class QuadBatch;
class TextCache;
struct AdOverlay;
struct Screen;

void PaintAdOverlay(const AdOverlay& overlay, const Screen& screen, QuadBatch& batch,
                    TextCache& texts);

}  // namespace sky
