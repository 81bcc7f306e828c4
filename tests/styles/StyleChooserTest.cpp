/*
 * Checks the model behind choosing a style: the tree of categories, what is focused in it, and the
 * name, beats and category that follow from the focus. A StyleChooser is given a folder, then
 * optionally a remembered category and a typed name, and BuildTree combines these with the
 * catalogue to build the tree and preselect a node. Beats come from the catalogue when its record
 * is unambiguous and otherwise from the style file. Free functions that handle a typed name are
 * tested after that.
 */
#include "styles/StyleChooser.h"

#include "StyleTestFiles.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// Jazz -> Swing -> ABC (4 beats in the catalogue), Favorites -> XYZ (not catalogued, 3 beats
// in its file), a second "Swing" under Latin holding ABC too.
struct ChooserFixture : ::testing::Test {
    // Must stay above chooser, because members are initialised in the order of their declaration
    // and chooser takes its path from here.
    test::TempDir dir;
    TDividerList catalogue{{{"ABC", 4}}};
    StyleChooser chooser{dir.Path()};

    // The files are written after chooser was constructed, so it has to read the lists and the
    // folder no earlier than BuildTree.
    void SetUp() override {
        test::WriteBytes(dir / "ABC.STY", test::StyleWithLandmarkAt(124, 4));
        test::WriteBytes(dir / "XYZ.STY", test::StyleWithLandmarkAt(124, 3));
        test::WriteText(dir / kStyleFavoritesFileName, "XYZ.STY\n");
        test::WriteText(dir / kStyleListFileName,
                        "~Jazz\n~ Swing\n@ABC.STY,\\Medium swing^\n~Latin\n~ Swing\n@ABC.STY\n");
    }
    // Tree: [0] Favorites {XYZ}, [1] Not referenced Styles {XYZ}, [2] Jazz {Swing {ABC}},
    // [3] Latin {Swing {ABC}}
};

TEST_F(ChooserFixture, PreselectsTheTypedStyleInTheRememberedCategory) {
    struct Case {
        const char* category;
        const char* typed;
        std::optional<StyleNodePath> selected;
    } cases[] = {
        {"Swing", "ABC.sty", StyleNodePath{2, 0, 0}}, // the first Swing, depth first
        {"Swing", "abc.sty", std::nullopt},           // names compare exactly
        {"Jazz", "ABC.STY", std::nullopt},            // only direct children count
        {"Gone", "ABC.STY", std::nullopt},            // the category no longer exists
        {"", "ABC.STY", std::nullopt},
        {"Favorites", "XYZ", std::nullopt}, // no ".sty": no chosen style
    };
    // Category and name are set before BuildTree, since the preselection is made while the tree is
    // built. OK is enabled exactly when a style was selected.
    for (const Case& c : cases) {
        StyleChooser fresh(dir.Path());
        fresh.SetCategory(c.category);
        fresh.SetStyleName(c.typed);
        fresh.BuildTree(catalogue);
        EXPECT_EQ(fresh.Focused(), c.selected) << c.category << " " << c.typed;
        EXPECT_EQ(fresh.OkEnabled(), c.selected.has_value());
    }
}

TEST_F(ChooserFixture, FocusChoosesStylesOnly) {
    // The name ends where ".sty" begins, so the rest is dropped. A text without ".sty" changes
    // nothing, and the earlier choice stays.
    chooser.SetStyleName("KEPT.sty.bak");
    EXPECT_EQ(chooser.ChosenStyleName(), "KEPT");
    chooser.SetStyleName("no extension");
    EXPECT_EQ(chooser.ChosenStyleName(), "KEPT");
    chooser.BuildTree(catalogue);

    // A path lists child positions from the top: group 2 is Jazz, its child 0 is Swing, and that
    // group's child 0 is ABC. The category is the group directly above the style, hence Swing and
    // not Jazz.
    chooser.Focus(StyleNodePath{2, 0, 0});
    EXPECT_TRUE(chooser.OkEnabled());
    EXPECT_EQ(chooser.GetStyleFile(), "ABC.STY");
    EXPECT_EQ(chooser.ChosenBeats(), 4);
    EXPECT_EQ(chooser.GetCategory(), "Swing");

    // A focused group reports its own name as the category but clears the file and the beats, so
    // no earlier style lingers.
    chooser.Focus(StyleNodePath{2});
    EXPECT_FALSE(chooser.OkEnabled());
    EXPECT_EQ(chooser.GetStyleFile(), "");
    EXPECT_EQ(chooser.ChosenBeats(), 0);
    EXPECT_EQ(chooser.GetCategory(), "Jazz");

    chooser.Focus(StyleNodePath{0, 0}); // not catalogued yet: read from the file
    EXPECT_EQ(chooser.GetStyleFile(), "XYZ.STY");
    EXPECT_EQ(chooser.ChosenBeats(), 3);
    EXPECT_EQ(chooser.GetCategory(), "Favorites");

    chooser.Focus(std::nullopt);
    EXPECT_FALSE(chooser.OkEnabled());
    EXPECT_EQ(chooser.GetCategory(), "");
    // There is no tenth top-level node, so the path is dropped instead of being kept as the focus.
    chooser.Focus(StyleNodePath{9});
    EXPECT_FALSE(chooser.Focused().has_value());
}

TEST(StyleChooser, LongNamesSharingTheirFirstEightCharactersAreReadFromTheirFiles) {
    test::TempDir dir;
    test::WriteBytes(dir / "SWINGBAS1.STY", test::StyleWithLandmarkAt(124, 3));
    test::WriteBytes(dir / "SWINGBAS2.STY", test::StyleWithLandmarkAt(124, 4));
    test::WriteBytes(dir / "WALTZING.STY", test::StyleWithLandmarkAt(124, 3));
    // One record serves the name's first eight characters; it may belong to either style.
    const TDividerList catalogue({{"SWINGBAS", 3}, {"WALTZING", 3}});
    StyleChooser chooser(dir.Path());
    // SWINGBAS1 and SWINGBAS2 both shorten to SWINGBAS, so the tree shows their beats as unknown.
    // WALTZING has exactly eight characters and no rival, so its record can be used.
    const StyleTree& tree = chooser.BuildTree(catalogue);
    ASSERT_EQ(StyleTreeText(tree), "[group] Not referenced Styles\n"
                                   "  SWINGBAS1 (beats unknown)\n"
                                   "  SWINGBAS2 (beats unknown)\n"
                                   "  WALTZING (3 beats)\n");
    // The shared record says 3 beats, but this style's own file says 4, and the file must win.
    chooser.Focus(StyleNodePath{0, 1});
    EXPECT_EQ(chooser.GetStyleFile(), "SWINGBAS2.STY");
    EXPECT_EQ(chooser.ChosenBeats(), 4);
}

// The results follow from cutting at the first dot, keeping at most eight characters and adding
// ".sty". "a.b.c" becomes "a.sty", and a text that starts with a dot leaves only the extension.
// Nine times é is 18 bytes and is cut to eight characters, 16 bytes, so no character is split.
TEST(NormaliseTypedStyleName, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"mystyle", "mystyle.sty"},
        {"LONGSTYLENAME.sty", "LONGSTYL.sty"},
        {"ABC.STY", "ABC.sty"}, // the upper-case extension is not recognised
        {"", ".sty"},
        {"a.b.c", "a.sty"},
        {"JAZZ.sty", "JAZZ.sty"},
        {"ABCDEFGH.sty", "ABCDEFGH.sty"},
        {"ABCDEFGHI.sty", "ABCDEFGH.sty"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", // 9 x é
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.sty"},
        {"../../etc/passwd", ".sty"},
    };
    for (auto [typed, expected] : cases)
        EXPECT_EQ(NormaliseTypedStyleName(typed), expected) << typed;
}

TEST(TypedStyleBeats, ReadsOnlyStylesOfTheFolder) {
    test::TempDir dir;
    const auto folder = dir / "biab";
    std::filesystem::create_directory(folder);
    test::WriteBytes(folder / "WALTZ.STY", test::StyleWithLandmarkAt(124, 3));
    // This style lies outside the folder but does exist, so the empty results for the relative and
    // the absolute path come from refusing the path and not from a missing file.
    test::WriteBytes(dir / "OUT.sty", test::StyleWithLandmarkAt(124, 3));
    EXPECT_EQ(TypedStyleBeats(folder, "WALTZ.STY"), 3);
    EXPECT_EQ(TypedStyleBeats(folder, "WALTZ.sty"), 3); // any case
    test::WriteBytes(folder / "ZERO.sty", test::StyleWithLandmarkAt(124, 0));
    EXPECT_EQ(TypedStyleBeats(folder, "ZERO.sty"), 4); // a bar needs at least one beat
    EXPECT_EQ(TypedStyleBeats(folder, "NONE.sty"), std::nullopt);
    EXPECT_EQ(TypedStyleBeats(folder, "../OUT.sty"), std::nullopt);
    EXPECT_EQ(TypedStyleBeats(folder, (dir / "OUT.sty").string()), std::nullopt);
    EXPECT_EQ(TypedStyleBeats(folder, ".sty"), std::nullopt);
}

TEST(StyleStatusText, Format) {
    EXPECT_EQ(StyleStatusText("ABC.STY", 3), "ABC.STY (3/4)");
}

} // namespace
} // namespace orvanel
