/*
 * Checks how BuildTree combines a folder's style files, style list, favorites and a catalogue of
 * beats into a tree, mostly by comparing the indented text made from it. The fixture's helpers
 * write the input files and Tree builds from what is on disk at that moment, so a test can rewrite
 * a list and build again. Two plain tests cover the count suffix and the image chosen for a node.
 */
#include "styles/StyleTree.h"

#include "StyleTestFiles.h"
#include "styles/StyleChooser.h"

#include <gtest/gtest.h>
#include <random>
#ifndef _WIN32
#include <sys/stat.h> // named pipes
#endif

namespace orvanel {
namespace {

// A Band-in-a-Box folder with style files, the two lists and a catalogue.
struct TreeFixture : ::testing::Test {
    test::TempDir dir;

    // Every file holds a landmark for 3 beats, yet trees built without a catalogue entry show
    // "beats unknown".
    void Styles(std::initializer_list<const char*> files) {
        for (const char* f : files)
            test::WriteBytes(dir / f, test::StyleWithLandmarkAt(124, 3));
    }
    void List(const std::string& text) { test::WriteText(dir / kStyleListFileName, text); }
    void Favorites(const std::string& text) {
        test::WriteText(dir / kStyleFavoritesFileName, text);
    }
    std::string Tree(const TDividerList& catalogue = {}) {
        return StyleTreeText(BuildTree(dir.Path(), catalogue));
    }
};

TEST_F(TreeFixture, FourLineListExample) {
    Styles({"ABC.STY", "XYZ.STY"});
    List("~Jazz\r\n~ Swing\r\n@ABC.STY,\\Medium swing^x\r\n~Latin\r\n");
    // The catalogue says 4 where the file holds 3, so the expected "4 beats" can only come from
    // the catalogue. Its names carry no extension.
    const StyleTree tree = BuildTree(dir.Path(), TDividerList({{"ABC", 4}}));
    EXPECT_EQ(StyleTreeText(tree), "[group] Not referenced Styles\n"
                                   "  XYZ (beats unknown)\n"
                                   "[group] Jazz\n"
                                   "  [group] Swing\n"
                                   "    ABC (4 beats) Medium swing\n");
    // Roots[0] is the group of unreferenced styles, so Jazz is Roots[1], followed by Swing and
    // then ABC. StyleFile keeps the extension that the text drops.
    EXPECT_EQ(tree.Roots[1].Children[0].Children[0].StyleFile, "ABC.STY");
    EXPECT_EQ(StyleCountSuffix(tree.StyleCount), " (2 styles)");
}

TEST(StyleCount, OneStyleIsSingular) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, " (0 styles)"}, {1, " (1 style)"}, {2, " (2 styles)"}, {11, " (11 styles)"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(StyleCountSuffix(count), text) << count;
}

TEST_F(TreeFixture, GroupsAndStylesFromTheList) {
    Styles({"A.STY", "B.sty", "C.STY", "D.STY"});
    List("@A.STY,\\before any group^\n"       // no group yet: ignored
         "~ Orphan\n@B.STY\n"                 // a subgroup without a top group stays on top
         "~Top\n@C.sty,\\c^\n~ Sub\n@D.STY\n" // a style, then a subgroup: the group goes first
         "~Empty\n~ EmptySub\n"               // emptied groups are removed, parents too
         "~\n@A.STY\n");                      // "~" alone: no caption, the "@" is ignored
    EXPECT_EQ(Tree(), "[group] Not referenced Styles\n"
                      "  A (beats unknown)\n"
                      "[group] Orphan\n"
                      "  B (beats unknown)\n"
                      "[group] Top\n"
                      "  [group] Sub\n"
                      "    D (beats unknown)\n"
                      "  C (beats unknown) c\n");
}

TEST_F(TreeFixture, DescriptionsFromStyleLines) {
    Styles({"A.STY"});
    // A description ends at the first caret and is empty without one. Just one leading backslash
    // is dropped, so two in the line leave one in the result.
    struct Case {
        const char* line;
        const char* description;
    } cases[] = {
        {"@A.STY,\\Slow blues^1^2", "Slow blues"},
        {"@A.STY,Bossa^", "Bossa"},
        {"@A.STY,\\no caret", ""},
        {"@A.STY", ""},
        {"@A.STY,", ""},
        {"@a.sty \\\\Two^", "\\Two"},
    };
    for (const Case& c : cases) {
        List(std::string("~G\n") + c.line + "\n");
        const StyleTree tree = BuildTree(dir.Path(), {});
        // A single root also proves that the line matched A.STY; otherwise a group of unreferenced
        // styles would stand beside G. Stopping here keeps Roots[0] valid.
        ASSERT_EQ(tree.Roots.size(), 1u) << c.line;
        ASSERT_EQ(tree.Roots[0].StyleName, "G") << c.line;
        EXPECT_EQ(tree.Roots[0].Children.at(0).Description, c.description) << c.line;
    }
}

TEST_F(TreeFixture, FavoritesFirstAndOnlyStylesOfTheFolder) {
    Styles({"JAZZ.STY", "POP.STY"});
    Favorites("pop.sty\nMISSING.STY\n../JAZZ.STY\n/etc/passwd.sty\nno extension\n JAZZ.STY\n");
    // Makes "../JAZZ.STY" name an existing file, so it is left out for pointing outside the folder
    // and not for being absent.
    test::WriteBytes(dir.Path().parent_path() / "JAZZ.STY", {});
    // Being a favorite does not count as being referenced: POP appears in both groups, spelled in
    // Favorites as that list writes it.
    EXPECT_EQ(Tree(TDividerList({{"POP", 3}})), "[group] Favorites\n"
                                                "  pop (3 beats)\n"
                                                "[group] Not referenced Styles\n"
                                                "  JAZZ (beats unknown)\n"
                                                "  POP (3 beats)\n");
}

TEST_F(TreeFixture, NothingToShow) {
    EXPECT_EQ(StyleTreeText(BuildTree(dir / "missing", {})), "");
    Favorites("A.STY\n");
    List("~Jazz\n@A.STY\n");
    EXPECT_EQ(Tree(), ""); // every group empty
}

TEST_F(TreeFixture, GarbageListsAreHarmless) {
    Styles({"A.STY", "B.STY"});
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(200000, '\0');
    for (char& c : garbage)
        c = "~@ .styST\\^\r\n\0\xff"[random() % 14];
    List(garbage);
    Favorites(garbage);
    const StyleTree tree = BuildTree(dir.Path(), {});
    // The garbage contains neither an A nor a B, so no line can name a style and both must still
    // be counted.
    EXPECT_EQ(tree.StyleCount, 2u);
    std::filesystem::create_directory(dir / "X");
    std::filesystem::rename(dir / kStyleListFileName, dir / "X" / "moved");
    std::filesystem::create_directory(dir / kStyleListFileName); // a folder in its place
    std::filesystem::remove(dir / kStyleFavoritesFileName);
#ifndef _WIN32
    // Opening a pipe for reading normally blocks until a writer appears. The regular favorites
    // file had to be removed first, as mkfifo fails on a name in use.
    ASSERT_EQ(mkfifo((dir / kStyleFavoritesFileName).c_str(), 0600), 0); // must not stall
#endif
    // With neither list readable, the unreferenced styles are the one group left.
    EXPECT_EQ(BuildTree(dir.Path(), {}).Roots.size(), 1u);
}

TEST(StyleImageIndex, ByKindAndBeats) {
    StyleNode group;
    StyleNode style;
    style.Kind = StyleNodeKind::Style;
    EXPECT_EQ(StyleImageIndex(group), 0);
    // Pairs of beats and image: 3 and 4 have images of their own, the other counts tried here
    // share image 1.
    const std::pair<int, int> beatsToImage[] = {{3, 3}, {4, 2}, {0, 1}, {2, 1}, {5, 1}};
    for (auto [beats, image] : beatsToImage) {
        style.Beats = static_cast<std::uint8_t>(beats);
        EXPECT_EQ(StyleImageIndex(style), image) << beats;
    }
}

} // namespace
} // namespace orvanel
