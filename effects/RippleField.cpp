/*
 * Simulates water ripples with two height arrays that trade places, and turns the newest heights
 * into slope colours. Splash adds height to bufferpix1; Step reads one array, overwrites the
 * other, colours pix from the result and flips swapMe_ for the next turn. Until a Build succeeds
 * cols_ is 0, and Step and Splash do nothing. The public non-static methods lock mutex_, which is
 * not recursive, so code that already holds it must keep to the static helpers.
 */
#include "effects/RippleField.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// Two's-complement wrap-around, as 32-bit integer hardware does, without the undefined overflow of int.
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

size_t LineWidth(int cols) { return static_cast<size_t>(cols) + 1; }

}  // namespace

void RippleField::Build(int cols, int rows, std::vector<Color> pixels) {
    std::lock_guard lock(mutex_);
    // The old grid is dropped before the new one is checked, so a rejected build leaves no grid
    // rather than the previous one.
    cols_ = 0;
    rows_ = 0;
    pix.clear();
    bufferpix1.clear();
    bufferpix2.clear();
    currentBuffer2D = nullptr;
    swapMe_ = true;
    // cols is tested first because LineWidth casts it to an unsigned type. A grid of 128 x 72
    // needs 129 x 73 = 9417 pixels.
    if (cols < 1 || rows < 0 || pixels.size() < LineWidth(cols) * (static_cast<size_t>(rows) + 1)) {
        Log::Error("Ripple grid of " + std::to_string(cols) + " x " + std::to_string(rows) +
                   " does not fit its " + std::to_string(pixels.size()) + " pixels; the water stays still");
        return;
    }
    cols_ = cols;
    rows_ = rows;
    pix = std::move(pixels);
    bufferpix1.assign(pix.size(), 0);
    bufferpix2.assign(pix.size(), 0);
    still_ = true;
}

bool RippleField::built() const {
    std::lock_guard lock(mutex_);
    return cols_ > 0;
}

int RippleField::cols() const {
    std::lock_guard lock(mutex_);
    return cols_;
}

int RippleField::rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

void RippleField::setSplashForce(int force) {
    std::lock_guard lock(mutex_);
    splashForce_ = force;
}

void RippleField::ClampCell(int& column, int& row) const {
    std::lock_guard lock(mutex_);
    auto keep = [](int v, int size) {
        // A grid narrower than twice the margin keeps only the stamp on it.
        if (size < 20) return std::clamp(v, 1, std::max(1, size - 1));
        // With 128 columns, 3 becomes 10 and 125 becomes 118.
        if (v < 10) v = 10;
        if (v > size - 10) v = size - 10;
        return v;
    };
    column = keep(column, cols_);
    row = keep(row, rows_);
}

void RippleField::Splash(int x, int y, int force) {
    std::lock_guard lock(mutex_);
    if (cols_ < 1 || x < 1 || x > cols_ - 1 || y < 1 || y > rows_ - 1) return;
    const auto w = static_cast<ptrdiff_t>(LineWidth(cols_));
    // With 128 columns a line holds 129 cells, so (5, 2) is cell 263 and its stamp is centred on
    // cells 134, 263 and 392.
    const ptrdiff_t k = y * w + x;
    for (ptrdiff_t line : {k - w, k, k + w})
        for (ptrdiff_t cell = line - 1; cell <= line + 1; ++cell)
            bufferpix1[static_cast<size_t>(cell)] = WrapAdd(bufferpix1[static_cast<size_t>(cell)], force);
    still_ = still_ && std::abs(force) <= kStillHeight;
}

bool RippleField::Step() {
    {
        std::lock_guard lock(mutex_);
        if (cols_ < 1) return false;
        // The source holds the latest heights and dest those of the step before, which the update
        // needs before it overwrites them.
        std::vector<int32_t>& source = swapMe_ ? bufferpix1 : bufferpix2;
        std::vector<int32_t>& dest = swapMe_ ? bufferpix2 : bufferpix1;
        processRipples(source, dest, cols_, rows_);
        currentBuffer2D = &dest;
        swapMe_ = !swapMe_;
        SlopeColours(*currentBuffer2D, pix, cols_, static_cast<float>(splashForce_));
        auto calm = [](const std::vector<int32_t>& heights) {
            return std::all_of(heights.begin(), heights.end(),
                               [](int32_t h) { return h >= -kStillHeight && h <= kStillHeight; });
        };
        // Both arrays must be calm: a swinging wave can be flat in one while the other still holds
        // its height.
        still_ = calm(source) && calm(dest);
        ++steps_;
    }
    // The lock is released before this call, so a woken WaitForSteps need not wait for this scope
    // to end.
    stepped_.notify_all();
    return true;
}

bool RippleField::still() const {
    std::lock_guard lock(mutex_);
    return still_;
}

uint64_t RippleField::steps() const {
    std::lock_guard lock(mutex_);
    return steps_;
}

bool RippleField::WaitForSteps(uint64_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The count is tested again after each wake-up and once more at the limit, so a stray wake-up
    // cannot return true early.
    return stepped_.wait_for(lock, limit, [&] { return steps_ >= count; });
}

void RippleField::ReadPixels(const std::function<void(const std::vector<Color>&)>& use) const {
    std::lock_guard lock(mutex_);
    // The callback runs with the lock held: it must not call back into this field, and a slow one
    // delays the stepping thread.
    use(pix);
}

std::vector<int32_t> RippleField::Heights1() const {
    std::lock_guard lock(mutex_);
    return bufferpix1;
}

std::vector<int32_t> RippleField::Heights2() const {
    std::lock_guard lock(mutex_);
    return bufferpix2;
}

std::vector<Color> RippleField::Pixels() const {
    std::lock_guard lock(mutex_);
    return pix;
}

bool RippleField::swapMe() const {
    std::lock_guard lock(mutex_);
    return swapMe_;
}

void RippleField::processRipples(const std::vector<int32_t>& source, std::vector<int32_t>& dest, int cols,
                                 int rows) {
    const auto w = static_cast<ptrdiff_t>(LineWidth(cols));
    for (ptrdiff_t y = 1; y < rows; ++y) {
        for (ptrdiff_t x = 1; x < cols; ++x) {
            const auto k = static_cast<size_t>(y * w + x);
            const auto kw = static_cast<size_t>(w);
            int32_t sum = WrapAdd(WrapAdd(source[k - 1], source[k + 1]), WrapAdd(source[k - kw], source[k + kw]));
            // Half the sum of the four neighbours less the cell's older height, then damped by an
            // eighth. A lone 1000 over a zero dest gives each neighbour 500 - 62 = 438; the next
            // step gives its centre 876 - 1000 = -124, damped to -108. A positive h below 8 loses
            // nothing, as its shift yields 0.
            int32_t h = WrapSub(sum >> 1, dest[k]);
            dest[k] = WrapSub(h, h >> 3);
        }
    }
}

void RippleField::SlopeColours(const std::vector<int32_t>& heights, std::vector<Color>& pix, int cols,
                               float force) {
    const size_t w = LineWidth(cols);
    if (pix.size() < w) return;
    // The last line has no line below it, so reading i + w there would pass the end of heights.
    const size_t end = pix.size() - w;
    for (size_t i = 0; i < end; ++i) {
        // The first column has no left neighbour and gets 0. The difference is taken in 64 bits
        // because two extreme heights can overflow an int; 300 against -200 with force 1000 gives
        // 0.5.
        float red = i % w == 0 ? 0.0f : static_cast<float>(int64_t{heights[i + 1]} - heights[i - 1]) / force;
        float green = i < w ? 0.0f : static_cast<float>(int64_t{heights[i + w]} - heights[i - w]) / force;
        pix[i] = Color(red, green, 1.0f, 1.0f);
    }
}
