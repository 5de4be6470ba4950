// Standard MIDI Files through the system clipboard, as the MIDI file code uses it.
#include "core/fileio/midi_clipboard.h"

#include <gtest/gtest.h>

TEST(MidiClipboard, BytesPutOnTheClipboardReadBack) {
    std::string bytes("MThd\0\0\0\6\0\0\0\1\0\x78", 14);
    bytes += std::string("\xff\x00\x7f", 3);   // high and NUL bytes survive
    ASSERT_EQ(copy_smf_to_clipboard(bytes), 0);
    EXPECT_TRUE(find_smf_clipboard_format());
    std::string back;
    ASSERT_TRUE(read_smf_clipboard_data(back));
    EXPECT_EQ(back, bytes);
}
