/*
 * Turns a text request into placed lines and then into one bitmap. Build breaks the text at a font
 * size, searching for the size when auto-size is on, and fixes the place of each line. Compose
 * needs the same request together with that result, because it renders at the chosen size and
 * relies on the stored offsets. The outline comes last, since it grows out of the finished
 * coverage. The current engine pointer also lives here, but layout works with the engine it is
 * passed.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextEngine.h"

namespace eng {

namespace {
// Borrowed: SetCurrent only stores the pointer and nothing here deletes it. It is null until the
// first SetCurrent.
TextEngine* gTextEngine = nullptr;

std::vector<std::string> SplitParagraphs(const std::string& text)
{
    // Starting with one empty paragraph means empty text still yields a line, and "a\n" yields "a"
    // and a blank one. Dropping '\r' makes CRLF text break like LF text.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') out.emplace_back();
        else if (c != '\r') out.back() += c;
    }
    return out;
}

// Runs of spaces collapse, so leading, trailing and doubled spaces vanish from wrapped text. A tab
// is not a separator and stays inside its word.
std::vector<std::string> SplitWords(const std::string& paragraph)
{
    std::vector<std::string> words;
    std::string cur;
    for (char c : paragraph) {
        if (c == ' ') {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(cur);
    return words;
}
}  // namespace

TextEngine* TextEngine::Current() { return gTextEngine; }
void TextEngine::SetCurrent(TextEngine* engine) { gTextEngine = engine; }

std::vector<TextLine> TextLayout::BreakLines(TextEngine& engine, const FontStyle& style, const std::string& text,
                                             float boxWidth, bool wrap)
{
    std::vector<TextLine> lines;
    for (const std::string& paragraph : SplitParagraphs(text)) {
        if (!wrap) {
            lines.push_back({paragraph, engine.MeasureWidth(style, paragraph), 0, 0});
            continue;
        }
        const std::vector<std::string> words = SplitWords(paragraph);
        // A blank paragraph keeps its place as an empty line, so blank lines survive wrapping.
        if (words.empty()) {
            lines.push_back({"", 0, 0, 0});
            continue;
        }
        std::string cur;
        int curWidth = 0;
        for (const std::string& word : words) {
            std::string candidate = cur.empty() ? word : cur + " " + word;
            const int w = engine.MeasureWidth(style, candidate);
            // The first word is taken whatever its width, so a word wider than the box gets a line
            // of its own and sticks out; words are never split.
            if (cur.empty() || w <= boxWidth) {
                cur = std::move(candidate);
                curWidth = w;
            } else {
                lines.push_back({cur, curWidth, 0, 0});
                cur = word;
                curWidth = engine.MeasureWidth(style, cur);
            }
        }
        lines.push_back({cur, curWidth, 0, 0});
    }
    return lines;
}

TextLayoutResult TextLayout::Build(TextEngine& engine, const TextLayoutRequest& request)
{
    auto layoutAt = [&](int size) {
        FontStyle style = request.style;
        style.pixelSize = size;
        TextLayoutResult r;
        r.fontSize = size;
        r.lineHeight = engine.LineHeight(style);
        r.lines = BreakLines(engine, style, request.text, request.boxWidth, request.wrap);
        for (TextLine& l : r.lines) {
            // A line in a font with a taller ascent or deeper descent (Arabic) takes the room it needs.
            l.height = l.text.empty() ? r.lineHeight : engine.LineHeight(style, l.text);
            r.contentWidth = std::max(r.contentWidth, l.width);
            r.contentHeight += l.height;
        }
        return r;
    };
    // Half a pixel of slack lets whole-pixel content fit a fractional box: a width of 100 fits in
    // 99.6.
    auto fits = [&](const TextLayoutResult& r) {
        return r.contentWidth <= request.boxWidth + 0.5f && r.contentHeight <= request.boxHeight + 0.5f;
    };

    TextLayoutResult result;
    if (request.autoSize) {
        // Largest size that fits; the smallest allowed size when nothing fits.
        int lo = std::max(1, request.minSize);
        int hi = std::max(lo, request.maxSize);
        result = layoutAt(lo);
        // Binary search, which relies on a size that does not fit ruling out the larger ones.
        // Rounding mid up guarantees progress: with lo 10 and hi 11, mid is 11, so either lo
        // becomes 11 or hi becomes 10. Rounded down, mid would stay at 10 and the loop could run
        // forever.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            TextLayoutResult r = layoutAt(mid);
            if (fits(r)) {
                lo = mid;
                result = std::move(r);
            } else {
                hi = mid - 1;
            }
        }
        if (result.fontSize != lo) result = layoutAt(lo);
    } else {
        result = layoutAt(request.style.pixelSize);
    }

    int top = 0;
    const float spare = request.boxHeight - static_cast<float>(result.contentHeight);
    // spare is negative when the text is taller than the box, and floor then rounds away from
    // zero: -5 gives a top of -3.
    if (request.vertical == VerticalAlign::Middle) top = static_cast<int>(std::floor(spare * 0.5f));
    if (request.vertical == VerticalAlign::Bottom) top = static_cast<int>(std::floor(spare));
    int y = top;
    for (size_t i = 0; i < result.lines.size(); ++i) {
        TextLine& l = result.lines[i];
        const float room = request.boxWidth - static_cast<float>(l.width);
        switch (request.horizontal) {
        case HorizontalAlign::Left: l.x = 0; break;
        case HorizontalAlign::Center: l.x = static_cast<int>(std::floor(room * 0.5f)); break;
        case HorizontalAlign::Right: l.x = static_cast<int>(std::floor(room)); break;
        }
        l.y = y;
        y += l.height;
    }
    const int boxHeight = std::max(1, static_cast<int>(std::ceil(request.boxHeight)));
    result.bitmapTop = std::min(0, top);
    // Covers both the box and the text. With a box of 20 and content of 30 aligned to the bottom,
    // top is -10 and y ends at 20, so the height is 20 + 10 = 30.
    result.bitmapHeight = std::max(boxHeight, y) - result.bitmapTop;
    return result;
}

PixelBuffer TextLayout::Compose(TextEngine& engine, const TextLayoutRequest& request, const TextLayoutResult& layout)
{
    const int w = std::max(1, static_cast<int>(std::ceil(request.boxWidth)));
    const int h = std::max(1, layout.bitmapHeight);
    PixelBuffer out(w, h);
    FontStyle style = request.style;
    style.pixelSize = layout.fontSize;
    for (const TextLine& line : layout.lines) {
        if (line.text.empty()) continue;
        PixelBuffer px;
        if (!engine.RenderLine(style, line.text, px)) continue;
        for (int y = 0; y < px.height; ++y) {
            // Line positions count from the top of the box; subtracting bitmapTop turns them into
            // bitmap rows, so y -10 with bitmapTop -10 lands on row 0.
            const int ty = line.y - layout.bitmapTop + y;
            if (ty < 0 || ty >= h) continue;
            for (int x = 0; x < px.width; ++x) {
                const int tx = line.x + x;
                if (tx < 0 || tx >= w) continue;
                const std::uint8_t* s = px.At(x, y);
                std::uint8_t* d = out.At(tx, ty);
                d[0] = d[1] = d[2] = 255;
                // Keeping the larger alpha lets lines that overlap share pixels without one
                // erasing the other.
                d[3] = std::max(d[3], s[3]);
            }
        }
    }
    if (request.outlinePixels > 0) AddOutline(out, request.outlinePixels, request.outlineRgb);
    return out;
}

void TextLayout::AddOutline(PixelBuffer& px, int radius, const std::uint8_t rgb[3])
{
    // The rim is the glyphs' coverage spread over a disc of the radius; the fill is blended over it.
    std::vector<std::uint8_t> fill(static_cast<size_t>(px.width) * px.height);
    // The coverage is copied first because px is overwritten along the way; reading it back would
    // spread the rim from pixels already outlined.
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) fill[static_cast<size_t>(y) * px.width + x] = px.At(x, y)[3];
    std::vector<std::pair<int, int>> disc;
    // Adding radius to the squared limit rounds the disc outwards: at radius 1 the limit is 2, so
    // the diagonal neighbours count too.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius) disc.emplace_back(dx, dy);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            int rim = 0;
            for (const auto& [dx, dy] : disc) {
                const int sx = x + dx, sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= px.width || sy >= px.height) continue;
                rim = std::max(rim, static_cast<int>(fill[static_cast<size_t>(sy) * px.width + sx]));
                if (rim == 255) break;
            }
            const int a = fill[static_cast<size_t>(y) * px.width + x];
            // A half-covered edge pixel (a 128) beside solid fill (rim 255) with a black rim ends
            // up grey 128 at full alpha.
            const int alpha = std::max(a, rim);
            std::uint8_t* d = px.At(x, y);
            // Also keeps the division below from dividing by zero.
            if (alpha == 0) continue;
            // straight alpha: the colour is the fill's share of white over the rim colour
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((a * 255 + (alpha - a) * rgb[c]) / alpha);
            d[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

}  // namespace eng
