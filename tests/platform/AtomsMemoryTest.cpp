/*
 * Checks two ways of handing data to another process: counted global atoms, which stand for short
 * strings, and named TMemMap blocks. Each is first tried within the test process, limits included.
 * Then a Peer gets a message, works on the atom or block in its own process, and its answer and
 * the changed data are checked here.
 */
#include "DesktopFixture.h"
#include "PeerMessages.h"
#include "platform/Atoms.h"
#include "platform/Messages.h"
#include "platform/SharedMemory.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orvanel::platform::test {
namespace {

TEST(Atoms, AreCountedNamedIgnoringCaseAndDeletedAtZero) {
    Atom a = AddGlobalAtom("Song Path");
    ASSERT_GE(a, 0xC000);
    // This takes a second reference, so two deletes succeed below and the third fails. The
    // spelling added first is the one that is kept.
    EXPECT_EQ(AddGlobalAtom("SONG PATH"), a);
    EXPECT_EQ(GlobalAtomName(a), "Song Path");
    EXPECT_EQ(GlobalAtomName(a, 4), "Song");
    EXPECT_TRUE(DeleteGlobalAtom(a));
    EXPECT_EQ(GlobalAtomName(a), "Song Path"); // one reference left
    EXPECT_TRUE(DeleteGlobalAtom(a));
    EXPECT_EQ(GlobalAtomName(a), "");
    EXPECT_FALSE(DeleteGlobalAtom(a));

    EXPECT_EQ(AddGlobalAtom(""), kNoAtom);
    EXPECT_EQ(AddGlobalAtom(std::string(256, 'x')), kNoAtom);
    Atom longest = AddGlobalAtom(std::string(255, 'x'));
    EXPECT_NE(longest, kNoAtom);
    DeleteGlobalAtom(longest);
}

TEST(Atoms, AreSharedWithAnotherProcess) {
    Peer peer("AtomPeer TAtomPeer");
    const std::string name = "C:\\Songs\\tab\tand\nline.mgu";
    Atom mine = AddGlobalAtom(name);
    auto answer = SendWindowMessage(peer.window(), kEchoAtom, mine);
    ASSERT_GT(answer, 0);
    Atom theirs = static_cast<Atom>(answer);
    EXPECT_EQ(GlobalAtomName(theirs), name + "!");
    // The peer deletes before it adds, so its new atom could take the freed number; the test
    // therefore asks for a different name, not for an empty one.
    EXPECT_NE(GlobalAtomName(mine), name); // the peer deleted it
    DeleteGlobalAtom(theirs);
}

TEST(MemMap, WritesTheSizeWordAndChecksItsLimits) {
    TMemMap block("Limits", 256);
    EXPECT_EQ(block.BlockSize(), 256u);
    // The size stands in the four bytes just before Data(): 256 is 0x100, lowest byte first.
    EXPECT_EQ(std::memcmp(block.Data() - 4, "\x00\x01\x00\x00", 4), 0); // little-endian word
    std::string path(255, 'p');
    block.CopyIn(path.c_str(), path.size() + 1); // 256 bytes fit
    EXPECT_EQ(std::string(block.Chars()), path);
    path += 'p';
    try {
        block.CopyIn(path.c_str(), path.size() + 1);
        FAIL() << "257 bytes were copied";
    } catch (const EMemMapException& e) {
        EXPECT_STREQ(e.what(), "Buffer 'Size' is too big!");
    }
    block.Release();
    EXPECT_EQ(block.Data(), nullptr);
    block.Release();
    try {
        block.BlockSize();
        FAIL() << "a released block has a size";
    } catch (const EMemMapException& e) {
        EXPECT_STREQ(e.what(), "Error getting mapping size");
    }
}

TEST(MemMap, OpensTheSameBlockByNameAndKeepsItsData) {
    {
        TMemMap first("Kept", 16);
        first.CopyIn("kept", 5);
        TMemMap second("Kept", 16);
        EXPECT_STREQ(second.Chars(), "kept");
        second.CopyIn("both", 5);
        EXPECT_STREQ(first.Chars(), "both");
    }
    // Both mappings are closed by now, so the data has to outlive the last of them.
    TMemMap later("Kept", 16);
    EXPECT_STREQ(later.Chars(), "both");
    TMemMap other("kept", 16); // names are case-sensitive
    EXPECT_STRNE(other.Chars(), "both");
}

TEST(MemMap, IsSharedWithAnotherProcess) {
    Peer peer("BlockPeer TBlockPeer");
    TMemMap block(kBlockName, kBlockSize);
    block.CopyIn("shared text", 12);
    EXPECT_EQ(SendWindowMessage(peer.window(), kUpperBlock), kBlockSize);
    EXPECT_STREQ(block.Chars(), "SHARED TEXT");
}

} // namespace
} // namespace orvanel::platform::test
