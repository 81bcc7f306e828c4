/*
 * Turns drawings written as rows of letters into small square palette images for the buttons and
 * the trash. A request picks its drawing, FromArt fills a square with the transparent key and then
 * sets one pixel per letter, and IndexOf translates each letter through kColours. That one table
 * supplies both the palette and the indexes, so its order ties the two together. Images are built
 * afresh on each call and returned by value, with nothing kept in between.
 */
#include "artwork/ButtonArt.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace orvanel {
namespace {

// One letter per colour in the pixel art below; '.' is the transparent key.
constexpr std::pair<char, Rgb> kColours[] = {
    {'.', kTransparentKey},    {'k', Rgb{0, 0, 0}},       {'w', Rgb{255, 255, 255}},
    {'g', Rgb{128, 128, 128}}, {'l', Rgb{200, 200, 200}}, {'r', Rgb{210, 30, 30}},
    {'R', Rgb{130, 0, 0}},     {'G', Rgb{30, 170, 40}},   {'d', Rgb{0, 100, 0}},
    {'y', Rgb{255, 210, 0}},   {'o', Rgb{170, 110, 50}},  {'O', Rgb{110, 65, 25}},
    {'b', Rgb{40, 90, 200}},   {'B', Rgb{150, 185, 235}}, {'s', Rgb{225, 225, 225}},
};

// Copies the colours in table order, so that the position IndexOf finds for a letter is also the
// position of its colour here. All 15 entries go in, whether or not a drawing uses them, so every
// picture carries the same palette.
std::vector<Rgb> PicturePalette() {
    std::vector<Rgb> palette;
    for (const auto& [letter, colour] : kColours)
        palette.push_back(colour);
    return palette;
}

// Searches the table from the front and returns the position: '.' gives 0, 'k' gives 1 and 'y'
// gives 9. If a letter stood in the table twice, the first entry would win. The narrowing to a
// byte loses nothing while the table stays within the 256 colours an Image palette may hold.
std::uint8_t IndexOf(char letter) {
    for (std::size_t i = 0; i < std::size(kColours); ++i)
        if (kColours[i].first == letter)
            return static_cast<std::uint8_t>(i);
    // A mistyped letter in a drawing is noticed here, when that picture is built, and the
    // exception passes through FromArt to the caller that asked for the image.
    throw std::logic_error(std::string("no colour for '") + letter + "'");
}

// The first row is the top of the picture. The rows are read only during the call, so the
// temporary list written at each call lives long enough.
Image FromArt(int size, std::initializer_list<std::string_view> rows) {
    // Filling with the key first means that a short row, or rows missing at the end, leave
    // transparent pixels.
    Image image(size, size, PicturePalette(), IndexOf('.'));
    int y = 0;
    for (std::string_view row : rows) {
        // Letters past the right edge are dropped, but a surplus row is not: SetIndex throws
        // std::out_of_range once y reaches size. In the first row of the New picture, the 'y' at x
        // 2 stores index 9, which Pixel reads back as 255, 210, 0.
        for (int x = 0; x < static_cast<int>(row.size()) && x < size; ++x)
            image.SetIndex(x, y, IndexOf(row[x]));
        ++y;
    }
    return image;
}

} // namespace

Image ButtonImage(ButtonPicture picture) {
    // There is no default label, so a compiler that checks switches over enums can point out an
    // enumerator without a case.
    switch (picture) {
    case ButtonPicture::New: // a blank page with a spark
        // The size passed here and in the other cases has to agree with kButtonPictureSize. The
        // spark keeps to columns 0 to 4 and the page starts at column 6, so a transparent column
        // separates them.
        return FromArt(16, {
                               "..y.............",
                               "y.y.y.kkkkkk....",
                               ".yyy..kwwwwkk...",
                               "yyyyy.kwwwwkwk..",
                               ".yyy..kwwwwkkkk.",
                               "y.y.y.kwwwwwwwk.",
                               "..y...kwwwwwwwk.",
                               "......kwwwwwwwk.",
                               "......kwwwwwwwk.",
                               "......kwwwwwwwk.",
                               "......kwwwwwwwk.",
                               "......kwwwwwwwk.",
                               "......kwwwwwwwk.",
                               "......kwwwwwwwk.",
                               "......kkkkkkkkk.",
                               "................",
                           });
    case ButtonPicture::Delete: // a red cross
        return FromArt(16, {
                               "................",
                               "................",
                               "..Rr........rR..",
                               "..rrr......rrr..",
                               "...rrr....rrr...",
                               "....rrr..rrr....",
                               ".....rrrrrr.....",
                               "......rrrr......",
                               "......rrrr......",
                               ".....rrrrrr.....",
                               "....rrr..rrr....",
                               "...rrr....rrr...",
                               "..rrr......rrr..",
                               "..Rr........rR..",
                               "................",
                               "................",
                           });
    case ButtonPicture::Validate: // a green tick
        // The dark 'd' edge surrounds the lighter 'G' fill, which keeps the tick's outline
        // distinct at this size.
        return FromArt(16, {
                               "................",
                               "................",
                               ".............dd.",
                               "............dGd.",
                               "...........dGGd.",
                               "..........dGGd..",
                               ".........dGGd...",
                               ".dd.....dGGd....",
                               ".dGd...dGGd.....",
                               ".dGGd.dGGd......",
                               "..dGGdGGd.......",
                               "...dGGGd........",
                               "....dGd.........",
                               ".....d..........",
                               "................",
                               "................",
                           });
    case ButtonPicture::Close: // leaving by the door
        // The arrow runs into the door's left edge at column 7, and the single 'y' at column 11 of
        // row 7 is the handle.
        return FromArt(16, {
                               "................",
                               ".......kkkkkkkk.",
                               ".......kooooook.",
                               ".......kooooook.",
                               "...b...kooooook.",
                               "..bb...kooooook.",
                               ".bbbbbbkooooook.",
                               "bbbbbbbkoooyook.",
                               ".bbbbbbkooooook.",
                               "..bb...kooooook.",
                               "...b...kooooook.",
                               ".......kooooook.",
                               ".......kooooook.",
                               ".......kooooook.",
                               ".......kkkkkkkk.",
                               "................",
                           });
    case ButtonPicture::Duplicate: // a page and its copy
        // This drawing has ink in its top-left corner, so only the bottom-left pixel can serve as
        // the transparent one; the last row must stay empty there.
        return FromArt(16, {
                               "kkkkkkkkk.......",
                               "kwwwwwwwk.......",
                               "kwgggggwk.......",
                               "kwwwwwwwk.......",
                               "kwgggkkkkkkkkk..",
                               "kwwwwkBBBBBBBk..",
                               "kwggkkBwwwwwBk..",
                               "kwwwwkBgggggBk..",
                               "kwgggkBwwwwwBk..",
                               "kwwwwkBgggggBk..",
                               "kkkkkkBwwwwwBk..",
                               "......BgggggBk..",
                               "......BwwwwwBk..",
                               "......BBBBBBBk..",
                               "......kkkkkkkk..",
                               "................",
                           });
    }
    // Reached only by a value outside the enumerators, such as an integer cast to ButtonPicture.
    throw std::invalid_argument("no such button picture");
}

Image TrashImage() {
    // Two rows stand on each source line, the upper one on the left, so the 17 lines give 33 rows,
    // matching kTrashPictureSize. Rows 29 to 32 are blank, which keeps the bottom-left pixel
    // transparent.
    return FromArt(33, {
                           ".................................", ".................................",
                           "............kkkkkkkkk............", "............kgggggggk............",
                           "......kkkkkkkkkkkkkkkkkkkkk......", "....kksssssssssssssssssssssk.....",
                           "....kllllllllllllllllllllllkk....", "....kgggggggggggggggggggggggk....",
                           "....kkkkkkkkkkkkkkkkkkkkkkkkk....", ".....kslllllllllllllllllllgk.....",
                           ".....kslgslllgslllgslllgslgk.....", ".....kslgslllgslllgslllgslgk.....",
                           ".....kslgslllgslllgslllgslgk.....", ".....kslgslllgslllgslllgslgk.....",
                           ".....kslgslllgslllgslllgslgk.....", "......kslgsllgslllgsllgslgk......",
                           "......kslgsllgslllgsllgslgk......", "......kslgsllgslllgsllgslgk......",
                           "......kslgsllgslllgsllgslgk......", "......kslgsllgslllgsllgslgk......",
                           "......kslgsllgslllgsllgslgk......", ".......kslgslgslllgslgslgk.......",
                           ".......kslgslgslllgslgslgk.......", ".......kslgslgslllgslgslgk.......",
                           ".......kslgslgslllgslgslgk.......", ".......kslgslgslllgslgslgk.......",
                           ".......kslgslgslllgslgslgk.......", ".......ksllllllllllllllllgk......",
                           ".......kkkkkkkkkkkkkkkkkkkk......", ".................................",
                           ".................................", ".................................",
                           ".................................",
                       });
}

} // namespace orvanel
