#include "artwork/NoteArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace orvanel {
namespace {

using Sprite = std::initializer_list<std::string_view>;

// Ink where the sprite has '#'; other characters leave the picture alone.
void Draw(Image& image, int x, int y, Sprite rows) {
    int dy = 0;
    for (std::string_view row : rows) {
        for (int dx = 0; dx < static_cast<int>(row.size()); ++dx)
            if (row[dx] == '#')
                image.SetIndex(x + dx, y + dy, kInkBlack);
        ++dy;
    }
}

// Ink on every source pixel whose centre falls in an ink pixel ('#') of a sprite drawn in
// pattern-cell pixels (cell column 0 and row 0 at the top-left of the cell; rows above 0 are
// the two that the cut drops). Small details drawn this way land on whole cell pixels, so the
// shrunk picture keeps them sharp instead of smearing them over their neighbours.
void DrawInCellPixels(Image& image, int cellX, int cellY, Sprite rows) {
    const double w = image.Width();
    const double h = image.Height();
    for (int sy = 0; sy < image.Height(); ++sy) {
        const int cy = static_cast<int>(std::floor((sy + 0.5) * (h - 9) / h - 2)) - cellY;
        if (cy < 0 || cy >= static_cast<int>(rows.size()))
            continue;
        const std::string_view row = rows.begin()[cy];
        for (int sx = 2; sx < image.Width() - 4; ++sx) {
            const int cx = static_cast<int>(std::floor((sx + 0.5 - 2) * (w - 8) / (w - 6))) - cellX;
            if (cx >= 0 && cx < static_cast<int>(row.size()) && row[cx] == '#')
                image.SetIndex(sx, sy, kInkBlack);
        }
    }
}

void VLine(Image& image, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
        image.SetIndex(x, y, kInkBlack);
}

// Layout of a note picture. Everything sits inside columns 2..15 and rows 3..28: the part of
// the picture that a pattern keeps. The bottom-left pixel stays paper.
constexpr int kHeadX = 2;
constexpr int kStemX = 9; // right edge of the head, a column that shrinks to one whole column
constexpr int kStemTop = 4;

enum class Head { Filled, Hollow, Whole };
constexpr int kHollowHeadCellTop = 9; // where the filled head lands in a pattern cell
enum class Mark { None, Dot, Staccato, Slur };

struct NoteShape {
    Head head = Head::Filled;
    int flags = 0;
    bool dotted = false;
    Mark mark = Mark::None;
    bool triplet = false;
};

void DrawHead(Image& image, Head head, int top) {
    switch (head) {
    case Head::Filled:
        Draw(image, kHeadX, top,
             {"....####", "..######", ".#######", "#######.", "######..", "####...."});
        break;
    case Head::Hollow:
        // Drawn in cell pixels: a hole of source pixels would fill up when shrunk, and the
        // taller dotted half would smear it differently.
        DrawInCellPixels(image, 0, kHollowHeadCellTop, {"..####", ".#...#", "#...#.", "####.."});
        break;
    case Head::Whole:
        Draw(image, kHeadX, top,
             {"..######..", ".##...####", "###....###", "###....###", "####...##.", "..######.."});
        break;
    }
}

void DrawFlags(Image& image, int flags) {
    if (flags == 1) {
        Draw(image, kStemX + 1, kStemTop,
             {"#....", "##...", ".##..", "..##.", "...##", "...##", "...#.", "..#.."});
        return;
    }
    // Two flags are drawn in cell pixels, with a paper row between them, so that they stay
    // two in a pattern picture.
    if (flags == 2)
        DrawInCellPixels(image, 7, 0,
                         {"#...", "##..", ".##.", "..#.", "....", "#...", "##..", ".##.", "..#."});
}

void DrawNote(Image& image, const NoteShape& shape, int headTop) {
    DrawHead(image, shape.head, headTop);
    const int headRight = shape.head == Head::Whole ? kHeadX + 9 : kStemX;
    const int headMiddle = shape.head == Head::Whole ? kHeadX + 4 : kHeadX + 3;
    if (shape.head != Head::Whole || shape.flags > 0) {
        VLine(image, kStemX, kStemTop, headTop + 2);
        DrawFlags(image, shape.flags);
    }
    if (shape.triplet)
        DrawInCellPixels(image, 0, 0, {"###.", "...#", ".##.", "...#", "###."});
    if (shape.dotted)
        Draw(image, headRight + 2, headTop + 2, {"##", "##"});
    if (shape.mark == Mark::Staccato)
        Draw(image, headMiddle, headTop + 8, {"##", "##"});
    if (shape.mark == Mark::Slur)
        Draw(image, 2, headTop + 7, {"#............#", ".##........##.", "...########..."});
}

constexpr int kHeadTop = 16;
// The dotted half is taller but cut with the same rectangle rule, so its symbol sits higher
// to land in the same place of a pattern picture.
constexpr int kDottedHalfHeadTop = 14;

void DrawRest(Image& image, TNoteType type) {
    switch (type) {
    // The whole and half rests differ only by their line, above or below the block: drawn in
    // cell pixels so that the one-pixel line stays black in a pattern picture.
    case TNoteType::ntPause: // hangs below its line
        DrawInCellPixels(image, 1, 5, {"#########", "..#####..", "..#####.."});
        break;
    case TNoteType::ntDemiPause: // sits on its line
        DrawInCellPixels(image, 1, 6, {"..#####..", "..#####..", "#########"});
        break;
    case TNoteType::ntSoupir:
        Draw(image, 6, 6,
             {"..#....", "..##...", "...##..", "...###.", "..####.", ".####..", ".###...",
              "..##...", "...##..", "...###.", "..##...", ".##....", ".#.....", ".##....",
              "..###..", "...##.."});
        break;
    case TNoteType::ntDemiSoupir:
        Draw(image, 5, 9,
             {".##.....", "####...#", "####..##", ".######.", ".....##.", ".....#..", "....##..",
              "....#...", "...##...", "...#....", "..##....", "..#....."});
        break;
    default: // ntQuartSoupir: two hooks on a slanting stem, kept apart in cell pixels
        DrawInCellPixels(image, 1, 2,
                         {".##.....#.", "####...##.", ".#######..", "......##..", ".##..##...",
                          "####.##...", ".#####....", "....##....", "....#.....", "...##.....",
                          "...#......"});
        break;
    }
}

NoteShape ShapeOf(TNoteType type) {
    using enum TNoteType;
    switch (type) {
    case ntRonde:
        return {Head::Whole};
    case ntBlanche:
        return {Head::Hollow};
    case ntNoire:
        return {Head::Filled};
    case ntCroche:
        return {Head::Filled, 1};
    case ntDoubleCroche:
        return {Head::Filled, 2};
    case ntTriolet:
        return {Head::Filled, 1, false, Mark::None, true};
    case ntRondePointee:
        return {Head::Whole, 0, true};
    case ntBlanchePointee:
        return {Head::Hollow, 0, true};
    case ntNoirePointee:
        return {Head::Filled, 0, true};
    case ntCrochePointee:
        return {Head::Filled, 1, true};
    case ntRondePiquee:
        return {Head::Whole, 0, false, Mark::Staccato};
    case ntBlanchePiquee:
        return {Head::Hollow, 0, false, Mark::Staccato};
    case ntNoirePiquee:
        return {Head::Filled, 0, false, Mark::Staccato};
    case ntCrochePiquee:
        return {Head::Filled, 1, false, Mark::Staccato};
    case ntRondeLiee:
        return {Head::Whole, 0, false, Mark::Slur};
    case ntBlancheLiee:
        return {Head::Hollow, 0, false, Mark::Slur};
    case ntNoireLiee:
        return {Head::Filled, 0, false, Mark::Slur};
    default:
        return {Head::Filled, 1, false, Mark::Slur}; // ntCrocheLiee
    }
}

bool IsRest(TNoteType type) {
    return type >= TNoteType::ntPause;
}

Image DrawPaletteImage(TNoteType type) {
    const bool tall = type == TNoteType::ntBlanchePointee;
    Image image(kNoteArtWidth, PaletteImageHeight(type), InkPalette(), kInkPaper);
    if (IsRest(type))
        DrawRest(image, type);
    else
        DrawNote(image, ShapeOf(type), tall ? kDottedHalfHeadTop : kHeadTop);
    return image;
}

const Image& CachedPaletteImage(TNoteType type) {
    static const std::array<Image, kNoteTypeCount> images = [] {
        std::array<Image, kNoteTypeCount> all;
        for (int i = 0; i < kNoteTypeCount; ++i)
            if (InPalette(static_cast<TNoteType>(i)))
                all[i] = DrawPaletteImage(static_cast<TNoteType>(i));
        return all;
    }();
    return images[static_cast<int>(PaletteNoteFor(static_cast<std::uint8_t>(type)))];
}

// Shrinking a 14-pixel strip to 12 columns leaves one-pixel stems and flags covering only
// part of a target pixel; plain averaging would turn them pale grey. Ink coverage is
// therefore raised by 60 % (and capped): thin lines stay dark, solid areas stay solid, paper stays
// paper.
constexpr double kInkGain = 1.6;
// Each target pixel samples only the middle of its source area, so that ink does not bleed
// into a neighbour that covers a sliver of it.
constexpr double kMargin = 0.25;

struct Rect {
    double left, top, right, bottom;
};

// Ink coverage (0..1) of the source area [x0,x1) x [y0,y1).
double Coverage(const Image& src, double x0, double y0, double x1, double y1) {
    double ink = 0;
    for (int sy = static_cast<int>(std::floor(y0)); sy < std::ceil(y1); ++sy) {
        const double h = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
        if (sy < 0 || sy >= src.Height() || h <= 0)
            continue;
        for (int sx = static_cast<int>(std::floor(x0)); sx < std::ceil(x1); ++sx) {
            const double w = std::min(x1, sx + 1.0) - std::max(x0, double(sx));
            if (sx < 0 || sx >= src.Width() || w <= 0)
                continue;
            ink += w * h * src.Index(sx, sy) / kInkBlack;
        }
    }
    return ink / ((x1 - x0) * (y1 - y0));
}

// Stretches the source rectangle onto the target one; target pixels outside the picture are
// dropped.
void StretchInk(const Image& src, Rect from, Image& dst, Rect to) {
    const double sx = (from.right - from.left) / (to.right - to.left);
    const double sy = (from.bottom - from.top) / (to.bottom - to.top);
    const int x0 = std::max(0, static_cast<int>(to.left));
    const int x1 = std::min(dst.Width(), static_cast<int>(to.right));
    const int y0 = std::max(0, static_cast<int>(to.top));
    const int y1 = std::min(dst.Height(), static_cast<int>(to.bottom));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double ax = from.left + (x - to.left) * sx;
            const double ay = from.top + (y - to.top) * sy;
            const double ink = std::min(
                1.0, kInkGain * Coverage(src, ax + kMargin * sx, ay + kMargin * sy,
                                         ax + (1 - kMargin) * sx, ay + (1 - kMargin) * sy));
            dst.SetIndex(x, y, static_cast<std::uint8_t>(std::lround(ink * kInkBlack)));
        }
    }
}

} // namespace

const std::vector<Rgb>& InkPalette() {
    static const std::vector<Rgb> palette = [] {
        std::vector<Rgb> shades;
        for (int i = 0; i <= kInkBlack; ++i) {
            const auto v = static_cast<std::uint8_t>(255 - 17 * i);
            shades.push_back(Rgb{v, v, v});
        }
        return shades;
    }();
    return palette;
}

TNoteType PaletteNoteFor(std::uint8_t value) {
    if (value < kNoteTypeCount && InPalette(static_cast<TNoteType>(value)))
        return static_cast<TNoteType>(value);
    return TNoteType::ntCroche;
}

int PaletteImageHeight(TNoteType type) {
    return PaletteNoteFor(static_cast<std::uint8_t>(type)) == TNoteType::ntBlanchePointee
               ? kDottedHalfArtHeight
               : kNoteArtHeight;
}

Image PaletteImage(TNoteType type) {
    return CachedPaletteImage(type);
}

Image RenderPatternPicture(const Bytes& noteValues) {
    Image picture(kPatternCellWidth * static_cast<int>(noteValues.size()), kPatternHeight,
                  InkPalette(), kInkPaper);
    int x = 0;
    for (std::uint8_t value : noteValues) {
        const Image& note = CachedPaletteImage(PaletteNoteFor(value));
        const int w = note.Width();
        const int h = note.Height();
        StretchInk(note, Rect{2, 0, double(w - 4), double(h)}, picture,
                   Rect{double(x), -2, double(x + w - 8), double(h - 11)});
        x += w - 8;
    }
    return picture;
}

Bytes PatternGraphic(const Bytes& noteValues) {
    return WriteBmp(RenderPatternPicture(noteValues));
}

} // namespace orvanel
