/*
 * Packs the alpha bytes of a picture into runs per row and reads them back by pixel index. The
 * constructor falls back to a plain byte plane when runs do not pay. At finds the row and has
 * DecodeRow unpack it into a one-row cache, which it changes although it is const, so threads must
 * not share one plane without a lock.
 */
#include "engine/render/TextureAlpha.h"

#include <algorithm>

namespace eng {

TextureAlpha::TextureAlpha(const PixelBuffer& pixels) : mWidth(pixels.width)
{
    const std::size_t count = pixels.rgba.size() / 4;
    // With no row table, At answers 0 for any index.
    if (mWidth <= 0 || count == 0) return;
    const int height = static_cast<int>(count / static_cast<std::size_t>(mWidth));
    mRowStart.reserve(static_cast<std::size_t>(height) + 1);
    for (int y = 0; y < height && !mPlain; ++y) {
        mRowStart.push_back(static_cast<std::uint32_t>(mData.size()));
        const std::uint8_t* row = pixels.At(0, y);
        for (int x = 0; x < mWidth;) {
            const std::uint8_t value = row[static_cast<std::size_t>(x) * 4 + 3];
            // A run stops at 256 because length - 1 must fit a byte: 300 equal pixels become runs
            // of 256 and 44, stored as 255 and 43.
            int length = 1;
            while (x + length < mWidth && length < 256 && row[static_cast<std::size_t>(x + length) * 4 + 3] == value)
                ++length;
            mData.push_back(static_cast<std::uint8_t>(length - 1));
            mData.push_back(value);
            x += length;
        }
        // Runs that take more room than the bytes themselves (with the row table) are no gain.
        mPlain = mData.size() + mRowStart.size() * sizeof(std::uint32_t) >= static_cast<std::size_t>(y + 1) * mWidth;
    }
    // The first row at which runs stop paying ends the loop, so the runs gathered so far are
    // overwritten.
    if (mPlain) {
        mRowStart.clear();
        mData.resize(count);
        for (std::size_t i = 0; i < count; ++i) mData[i] = pixels.rgba[i * 4 + 3];
    } else {
        // The closing entry lets the last row find its end like the others.
        mRowStart.push_back(static_cast<std::uint32_t>(mData.size()));
    }
    mRowStart.shrink_to_fit();
    mData.shrink_to_fit();
}

void TextureAlpha::DecodeRow(int row) const
{
    mRow.resize(static_cast<std::size_t>(mWidth));
    auto out = mRow.begin();
    for (std::uint32_t at = mRowStart[row]; at + 1 < mRowStart[row + 1]; at += 2) {
        const int length = mData[at] + 1;
        out = std::fill_n(out, std::min<std::ptrdiff_t>(length, mRow.end() - out), mData[at + 1]);
    }
    mDecodedRow = row;
}

std::uint8_t TextureAlpha::At(std::size_t i) const
{
    if (mPlain) return i < mData.size() ? mData[i] : 0;
    const std::size_t row = mWidth > 0 ? i / static_cast<std::size_t>(mWidth) : 0;
    if (row + 1 >= mRowStart.size()) return 0;
    if (static_cast<int>(row) != mDecodedRow) DecodeRow(static_cast<int>(row));
    return mRow[i % static_cast<std::size_t>(mWidth)];
}

std::size_t TextureAlpha::Bytes() const
{
    // The row cache is counted before it exists, so the figure stays the same after the first
    // decode.
    return mData.capacity() + mRowStart.capacity() * sizeof(std::uint32_t) + (mPlain ? 0 : mWidth);
}

}  // namespace eng
