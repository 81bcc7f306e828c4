#include "artwork/NoteArt.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

std::vector<TNoteType> PaletteValues() {
    std::vector<TNoteType> values;
    for (int i = 0; i < kNoteTypeCount; ++i)
        if (InPalette(static_cast<TNoteType>(i)))
            values.push_back(static_cast<TNoteType>(i));
    return values;
}

Image Columns(const Image& image, int from, int count) {
    Image part(count, image.Height(), image.Palette());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < count; ++x)
            part.SetIndex(x, y, image.Index(from + x, y));
    return part;
}

Image Single(TNoteType type) {
    return RenderPatternPicture(Bytes{static_cast<std::uint8_t>(type)});
}

TEST(NoteArt, PalettePicturesHaveTheirSizesAndKeepTheirInkInsideTheCutStrip) {
    ASSERT_EQ(PaletteValues().size(), 23u);
    for (TNoteType type : PaletteValues()) {
        const Image image = PaletteImage(type);
        const bool tall = type == TNoteType::ntBlanchePointee;
        EXPECT_EQ(image.Width(), 20);
        EXPECT_EQ(image.Height(), tall ? 39 : 29);
        EXPECT_EQ(image.Index(0, image.Height() - 1), kInkPaper);
        // A pattern keeps columns 2..15 and, of the 29 rows, rows 3 and below (of the dotted
        // half, rows 3 to 25): ink outside would be lost from pattern pictures.
        const int lastRow = tall ? 25 : image.Height() - 1;
        int ink = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.Index(x, y) != kInkPaper) {
                    ++ink;
                    EXPECT_TRUE(x >= 2 && x <= 15 && y >= 3 && y <= lastRow)
                        << PaletteHint(type) << " has ink at " << x << "," << y;
                }
        EXPECT_GT(ink, 10) << PaletteHint(type);
    }
}

TEST(NoteArt, ValuesWithoutPictureFallBackToTheEighth) {
    struct Case {
        std::uint8_t value;
        TNoteType expected;
    };
    for (const Case c : {Case{0, TNoteType::ntRonde}, Case{9, TNoteType::ntCrochePointee},
                         Case{10, TNoteType::ntCroche}, Case{11, TNoteType::ntCroche},
                         Case{16, TNoteType::ntCroche}, Case{17, TNoteType::ntCroche},
                         Case{21, TNoteType::ntCrocheLiee}, Case{22, TNoteType::ntCroche},
                         Case{23, TNoteType::ntCroche}, Case{28, TNoteType::ntQuartSoupir},
                         Case{29, TNoteType::ntCroche}, Case{255, TNoteType::ntCroche}})
        EXPECT_EQ(PaletteNoteFor(c.value), c.expected) << int(c.value);
    EXPECT_EQ(PaletteImage(TNoteType::ntTrioletLiee), PaletteImage(TNoteType::ntCroche));
    EXPECT_EQ(RenderPatternPicture(Bytes{11, 200}), RenderPatternPicture(Bytes{3, 3}));
}

TEST(NoteArt, PatternPictureIsTwelveColumnsPerNoteInPlayingOrder) {
    EXPECT_EQ(RenderPatternPicture(Bytes{2, 26, 3}).Width(), 36);
    EXPECT_EQ(RenderPatternPicture(Bytes{2, 26, 3}).Height(), 18);

    const Image pair = RenderPatternPicture(Bytes{3, 2}); // eighth, quarter
    ASSERT_EQ(pair.Width(), 24);
    EXPECT_EQ(Columns(pair, 0, 12), Single(TNoteType::ntCroche));
    EXPECT_EQ(Columns(pair, 12, 12), Single(TNoteType::ntNoire));
    EXPECT_NE(Columns(pair, 0, 12), Columns(pair, 12, 12));

    // The taller dotted half is cut by the same rule and still fills exactly one cell.
    const Image withTall = RenderPatternPicture(Bytes{7, 3});
    EXPECT_EQ(Columns(withTall, 0, 12), Single(TNoteType::ntBlanchePointee));
    EXPECT_EQ(Columns(withTall, 12, 12), Single(TNoteType::ntCroche));
}

TEST(NoteArt, ShrunkNotesStayDistinctDarkAndOnPaper) {
    std::vector<Image> seen;
    for (TNoteType type : PaletteValues()) {
        const Image cell = Single(type);
        EXPECT_EQ(cell.Index(0, 17), kInkPaper) << PaletteHint(type);
        int black = 0;
        for (int y = 0; y < cell.Height(); ++y)
            for (int x = 0; x < cell.Width(); ++x)
                black += cell.Index(x, y) == kInkBlack;
        EXPECT_GE(black, 4) << PaletteHint(type) << " came out pale";
        for (const Image& other : seen)
            EXPECT_NE(cell, other) << PaletteHint(type) << " looks like an earlier value";
        seen.push_back(cell);
    }
    // The quarter's one-pixel stem (column 9, from row 4 down to the head) becomes column 6
    // of its cell, solid black from row 1: the two rows that the cut drops above the picture
    // take the top of the source, so row 4 lands at the top of the cell.
    const Image quarter = Single(TNoteType::ntNoire);
    EXPECT_EQ(quarter.Index(6, 0), kInkPaper);
    for (int y = 1; y <= 8; ++y) {
        EXPECT_EQ(quarter.Index(6, y), kInkBlack) << y;
        EXPECT_EQ(quarter.Index(5, y), kInkPaper) << y;
        EXPECT_EQ(quarter.Index(7, y), kInkPaper) << y;
    }
}

TEST(NoteArt, SmallDetailsSurviveTheShrinking) {
    // Every hollow head, the taller dotted half's included, keeps its hole: paper between ink
    // across the head's middle row.
    for (TNoteType type : {TNoteType::ntBlanche, TNoteType::ntBlanchePointee,
                           TNoteType::ntBlanchePiquee, TNoteType::ntBlancheLiee}) {
        const Image cell = Single(type);
        EXPECT_EQ(cell.Index(1, 10), kInkBlack) << PaletteHint(type);
        for (int x = 2; x <= 4; ++x) // paper, or at most the faintest grey
            EXPECT_LE(cell.Index(x, 10), 3) << PaletteHint(type) << " column " << x;
        EXPECT_EQ(cell.Index(5, 10), kInkBlack) << PaletteHint(type);
    }
    // The sixteenth's two flags stay two: a paper row between them beside the stem.
    const Image sixteenth = Single(TNoteType::ntDoubleCroche);
    for (int x = 7; x <= 9; ++x)
        EXPECT_EQ(sixteenth.Index(x, 4), kInkPaper) << x;
    EXPECT_EQ(sixteenth.Index(7, 1), kInkBlack);
    EXPECT_EQ(sixteenth.Index(7, 6), kInkBlack);
    // The whole rest hangs from a black line, the half rest sits on one: only the line's place,
    // wider than the block, tells them apart.
    const Image whole = Single(TNoteType::ntPause);
    const Image half = Single(TNoteType::ntDemiPause);
    EXPECT_EQ(whole.Index(1, 5), kInkBlack);
    EXPECT_EQ(whole.Index(1, 8), kInkPaper);
    EXPECT_EQ(half.Index(1, 5), kInkPaper);
    EXPECT_EQ(half.Index(1, 8), kInkBlack);
}

TEST(NoteArt, PatternGraphicIsTheRenderedPictureAsBitmapFile) {
    const Bytes values{9, 4, 27};
    const Bytes file = PatternGraphic(values);
    const Image back = ReadBmp(file);
    EXPECT_EQ(back, RenderPatternPicture(values));
    EXPECT_EQ(back.Width(), 36);
    EXPECT_EQ(back.Height(), 18);
    EXPECT_EQ(back.Palette(), InkPalette());
    EXPECT_EQ(file[28], 4); // four bits per pixel
}

} // namespace
} // namespace orvanel
