/*
 * Checks how one line of text becomes a request: ParseLinkRequest returns a kind and, for load and
 * store, a path, or throws ELinkRequest. One table pairs accepted lines with the request expected,
 * the other pairs refused lines with the exact message. The tests need no server, host or files,
 * since the paths are only text here.
 */
#include "linkserver/LinkRequest.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// A carriage return at the end is dropped before the line is read, for plain words and for paths
// alike. Only the first blank after load separates, so "load  /two blanks " keeps one blank in
// front of its path and one behind it.
TEST(LinkRequest, LinesGiveTheirRequest) {
    const struct {
        std::string line;
        LinkRequestKind kind;
        std::string path;
    } cases[] = {
        {"locate", LinkRequestKind::Locate, ""},
        {"connect", LinkRequestKind::Connect, ""},
        {"play\r", LinkRequestKind::Play, ""}, // a Windows line end
        {"stop", LinkRequestKind::Stop, ""},
        {"tempo", LinkRequestKind::TempoRead, ""},
        {"tempo up", LinkRequestKind::TempoUp, ""},
        {"tempo down", LinkRequestKind::TempoDown, ""},
        {"state", LinkRequestKind::State, ""},
        {"song", LinkRequestKind::Song, ""},
        {"quit", LinkRequestKind::Quit, ""},
        // The path is the rest of the line as it is: blanks inside and at its end stay.
        {R"(load C:\Band in a Box\Orvanel.mgu)", LinkRequestKind::Load,
         R"(C:\Band in a Box\Orvanel.mgu)"},
        {"load  /two blanks ", LinkRequestKind::Load, " /two blanks "},
        {"load Z:\\d\xC3\xA9j\xC3\xA0.mgu\r", LinkRequestKind::Load, "Z:\\d\xC3\xA9j\xC3\xA0.mgu"},
        {R"(store C:\bb\bbw.exe)", LinkRequestKind::Store, R"(C:\bb\bbw.exe)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const LinkRequest request = ParseLinkRequest(c.line);
        EXPECT_EQ(request.Kind, c.kind);
        // Checked for every kind, so a request without a path must leave Path empty.
        EXPECT_EQ(request.Path, c.path);
    }
}

// Words must match exactly, in lower case and with nothing before or after them. "tempo up " fails
// because what follows the first blank is "up " and not "up". A message quotes at most 40
// characters of the line, as the row of 100 x's shows.
TEST(LinkRequest, OtherLinesAreRefusedWithTheReason) {
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"", "unknown request \"\""},
        {"PLAY", "unknown request \"PLAY\""},
        {"play now", "unknown request \"play now\""},
        {"playing", "unknown request \"playing\""},
        {" stop", "unknown request \" stop\""},
        {"load", "load needs a path"},
        {"load ", "load needs a path"},
        {"loader x", "unknown request \"loader x\""},
        {"store", "store needs a path"},
        {"tempo sideways", "tempo takes up, down or nothing"},
        {"tempo up ", "tempo takes up, down or nothing"},
        {std::string(100, 'x'), "unknown request \"" + std::string(40, 'x') + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ParseLinkRequest(c.line);
            ADD_FAILURE() << "accepted";
        } catch (const ELinkRequest& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
} // namespace orvanel
