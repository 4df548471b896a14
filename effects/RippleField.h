#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/math/Color.h"

/// The integer height field of a water surface and the slope colours it writes for its normal texture. A grid
/// line holds W = cols + 1 cells; cell k = line × W + column is also the index of the pixel it colours. Shared by
/// the main thread (splashes, grid builds, uploads) and one stepping thread (steps): every operation takes the
/// field's lock, so a step never overlaps a splash, a rebuild or a copy of the pixels.
class RippleField {
public:
    /// Replaces the grid: `pixels` become `pix` (their count sets the arrays' length, at least W × (rows + 1));
    /// both height arrays start at zero and the next step reads `bufferpix1`.
    void Build(int cols, int rows, std::vector<engine::Color> pixels);
    bool built() const;
    int cols() const;
    int rows() const;

    /// The divisor of the slope colours (the splash force).
    void setSplashForce(int force);

    /// Keeps a cell where a 3 x 3 stamp stays on the grid: columns in [10, cols - 10] and lines in [10, rows - 10],
    /// and, on a grid too small for that margin, in [1, cols - 1] x [1, rows - 1].
    void ClampCell(int& column, int& row) const;
    /// Adds `force` to the 3 x 3 cells around (x, y) of `bufferpix1`. A stamp that would leave the grid (or a
    /// grid not built) is skipped.
    void Splash(int x, int y, int force);

    /// One step from the array the last step did not write into the other, then the slope colours. False
    /// (nothing done) without a grid.
    bool Step();
    /// Steps done since the field was made.
    uint64_t steps() const;
    /// The water lies still: no height of either array is above kStillHeight (a slope too small to show), as
    /// after a build and once a splash's ripples have died down.
    bool still() const;
    static constexpr int32_t kStillHeight = 8;
    /// Blocks until `steps()` reaches `count` or `limit` of wall time has passed; true when it did.
    bool WaitForSteps(uint64_t count, std::chrono::milliseconds limit) const;

    /// Calls `use` with the complete pixel array, under the lock.
    void ReadPixels(const std::function<void(const std::vector<engine::Color>&)>& use) const;
    /// Copies of the arrays (tests and tools).
    std::vector<int32_t> Heights1() const;
    std::vector<int32_t> Heights2() const;
    std::vector<engine::Color> Pixels() const;
    /// Whether the next step reads `bufferpix1`.
    bool swapMe() const;

    /// One step of the field from `source` into `dest` over lines 1 to rows - 1 and columns 1 to cols - 1.
    static void processRipples(const std::vector<int32_t>& source, std::vector<int32_t>& dest, int cols, int rows);
    /// Slope colours of `heights` into `pix`: red the horizontal and green the vertical difference over `force`,
    /// blue 1; the last cols + 1 pixels are left as they are.
    static void SlopeColours(const std::vector<int32_t>& heights, std::vector<engine::Color>& pix, int cols,
                             float force);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable stepped_;
    int cols_ = 0;
    int rows_ = 0;
    int splashForce_ = 1000;
    std::vector<engine::Color> pix;
    std::vector<int32_t> bufferpix1;
    std::vector<int32_t> bufferpix2;
    bool swapMe_ = true;
    /// The array the last step wrote; null before the first step.
    const std::vector<int32_t>* currentBuffer2D = nullptr;
    uint64_t steps_ = 0;
    bool still_ = true;
};
