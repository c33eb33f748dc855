/*
 * Plays a saved block of text cells back into the screen model as an animation. growthRings turns
 * the region and its origin into lists of cells, and revealSavedRegion sends every layer through
 * those same lists, each starting stepsPerLayer steps after the one above it. Layer 0 comes last
 * and puts the saved cells in place of any trail colours. A final pass writes the whole region
 * again before the forced refresh.
 */
#include "common/reveal.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/saved_screen.h"

namespace korvinex {

namespace {

struct Rect {
  int top, bottom, left, right;
  bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
  bool operator==(const Rect&) const = default;
};

// The cells one layer newly covers at each of its steps while it grows from
// the origin to the borders: rings[0] is its first rectangle, rings[k] what
// step k adds. Every layer moves by this same rule.
std::vector<std::vector<std::pair<int, int>>> growthRings(const Rect& full, int originRow,
                                                          int originColumn) {
  Rect rect = full;
  // The origin counts from the region's own corner; one beyond the far border is pulled back onto
  // it.
  if (originRow >= 0) rect.top = rect.bottom = std::min(full.top + originRow, full.bottom);
  if (originColumn >= 0) rect.left = rect.right = std::min(full.left + originColumn, full.right);
  // At least 1, so that the divisions below stay defined for a side already on its border.
  int up = std::max(rect.top - full.top, 1), down = std::max(full.bottom - rect.bottom, 1);
  int leftward = std::max(rect.left - full.left, 1),
      rightward = std::max(full.right - rect.right, 1);
  // An origin given as negative spans that direction from the start, so only
  // the other direction sets the pace.
  int steps = 1;
  if (originRow >= 0) steps = std::max({steps, up, down});
  if (originColumn >= 0) steps = std::max({steps, leftward, rightward});

  std::vector<std::vector<std::pair<int, int>>> rings;
  auto addRing = [&rings](const Rect& now, const Rect* before) {
    std::vector<std::pair<int, int>> cells;
    for (int r = now.top; r <= now.bottom; ++r)
      for (int c = now.left; c <= now.right; ++c)
        if (before == nullptr || !before->contains(r, c)) cells.emplace_back(r, c);
    rings.push_back(std::move(cells));
  };
  addRing(rect, nullptr);
  for (int k = 1; !(rect == full); ++k) {
    // A side moves once every steps / distance steps, rounded down: with steps 10, a distance of 4
    // moves on every 2nd step and arrives at step 8. Rounding can only bring a side in early, so
    // the loop ends by k = steps.
    Rect next = rect;
    if (k % (steps / up) == 0 && next.top > full.top) --next.top;
    if (k % (steps / down) == 0 && next.bottom < full.bottom) ++next.bottom;
    if (k % (steps / leftward) == 0 && next.left > full.left) --next.left;
    if (k % (steps / rightward) == 0 && next.right < full.right) ++next.right;
    addRing(next, &rect);
    rect = next;
  }
  return rings;
}

}  // namespace

int revealSavedRegion(RevealScreen& screen, std::string_view saved, const RevealSteps& steps) {
  const int stepDelay = steps.stepDelay;
  const int trailMode = steps.trailMode;
  int stepsPerLayer = steps.stepsPerLayer;
  int direction = steps.direction;
  int originRow = steps.originRow;
  int originColumn = steps.originColumn;
  // The header is five bytes: mode, top, left, rows, columns. A shorter string draws nothing and
  // still returns 0.
  if (saved.size() < 5) return 0;
  int mode = static_cast<uint8_t>(saved[0]);
  if (!fitsMode3(mode)) return mode;
  Rect full{static_cast<uint8_t>(saved[1]), 0, static_cast<uint8_t>(saved[2]), 0};
  int rows = static_cast<uint8_t>(saved[3]), columns = static_cast<uint8_t>(saved[4]);
  if (rows < 1 || columns < 1) return 0;
  full.bottom = full.top + rows - 1;
  full.right = full.left + columns - 1;
  bool inward = direction < 0;

  // A positive trail mode first draws the picture itself, as layer 8; a negative one recolours
  // what the screen already shows.
  int topLayer = trailMode > 0 ? 8 : trailMode < 0 ? 7 : 0;
  bool xorColours = trailMode > 1 || trailMode < -1;
  // At 0 all layers would reach a ring in the same step, and only layer 0 would show.
  if (trailMode != 0 && stepsPerLayer < 1) stepsPerLayer = 1;
  if (trailMode == 0) stepsPerLayer = 0;

  auto savedCell = [&](int r, int c) {
    const size_t n = savedCellBytes();
    size_t i = 5 + n * (static_cast<size_t>(r - full.top) * columns + (c - full.left));
    // Cells beyond the end of a short string become default cells.
    if (i + n > saved.size()) return ScreenModel::Cell{};
    return savedCellAt(saved, i);
  };
  const auto& colours = screen.colours;
  auto drawCell = [&](int layer, int r, int c) {
    if (r < 0 || r >= kRows || c < 0 || c >= kColumns) return;
    ScreenModel::Cell& cell = screen.model.at(r, c);
    if (layer == 0 || (layer == 8 && trailMode > 0)) {
      cell = savedCell(r, c);
    } else if (!xorColours) {
      cell.attribute = colours[layer];
    } else {
      // Each layer cancels the one before it: after layers 7 and 6 the net change is colours[6]
      // alone.
      cell.attribute ^= layer == 7 ? colours[7] : colours[layer] ^ colours[layer + 1];
    }
  };

  auto rings = growthRings(full, originRow, originColumn);
  int lastRing = static_cast<int>(rings.size()) - 1;
  // With topLayer 8, stepsPerLayer 2 and 12 rings, layer 0 starts at step 16 and draws its last
  // ring at step 27.
  int lastStep = topLayer * stepsPerLayer + lastRing;
  for (int step = 0; step <= lastStep; ++step) {
    for (int layer = topLayer; layer >= 0; --layer) {
      int k = step - (topLayer - layer) * stepsPerLayer;
      if (k < 0 || k > lastRing) continue;
      for (auto [r, c] : rings[inward ? lastRing - k : k]) drawCell(layer, r, c);
    }
    screen.refresh(false);
    if (step < lastStep && stepDelay != 0) screen.delayMs(stepDelay);
  }
  // Layer 0 has passed every cell, but the picture must end exactly as saved
  // whatever the geometry did.
  for (int r = full.top; r <= full.bottom; ++r)
    for (int c = full.left; c <= full.right; ++c)
      if (r >= 0 && r < kRows && c >= 0 && c < kColumns) screen.model.at(r, c) = savedCell(r, c);
  screen.refresh(true);
  return 0;
}

}  // namespace korvinex
