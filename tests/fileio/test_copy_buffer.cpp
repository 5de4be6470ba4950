// The internal clipboard and the copy, cut, delete and paste of song data.
#include "test_midi_file_fixture.h"

#include "core/base/error_codes.h"
#include "core/fileio/CCopyBuffer.h"
#include "core/fileio/song_data_edit.h"
#include "core/song/song_document_hooks.h"
#include "core/song/song_undo_hook.h"

#include <algorithm>

#include <cstring>

using namespace midi_test;

namespace {

// Every track list sorted and terminated, and always 256 tracks.
void expect_song_whole(CSong& song) {
    // A failed ASSERT leaves only this helper, not the test that called it, but it does stop the
    // loop below from indexing tracks that are not there.
    ASSERT_EQ(song.m_tracks.get_size(), SONG_TRACK_COUNT);
    auto check = [](const CEventList& list, const char* what) {
        // An empty list passes as it is. Only a list that holds events must end in an end-of-track
        // event.
        if (list.count() == 0) return;
        EXPECT_EQ(list[list.count() - 1].status, EV_END_OF_TRACK) << what;
        // Equal clocks are allowed, because chords and merged pastes put several events on one
        // clock.
        for (uint32_t k = 1; k < list.count(); ++k) EXPECT_LE(list[k - 1].clocks, list[k].clocks) << what;
    };
    for (int i = 0; i < SONG_TRACK_COUNT; ++i) check(song.m_tracks.get_at(i)->m_event_list, "track");
    check(song.m_tempo_list, "tempo");
    check(song.m_time_sig_list, "time signatures");
    check(song.m_chord_list, "chords");
    check(song.m_band_style_list, "band styles");
}

// Collects clock and key of each note-on in list order, so comparing the result with a literal
// checks order and duplicates as well as the notes. Velocity and duration are left out and need a
// check of their own.
std::vector<std::pair<uint32_t, int>> notes_of(const CSongTrack& t) {
    std::vector<std::pair<uint32_t, int>> out;
    for (uint32_t i = 0; i < t.m_event_list.count(); ++i)
        if (is_note_on_status(t.m_event_list[i].status)) out.push_back({t.m_event_list[i].clocks, t.m_event_list[i].data1});
    return out;
}

TEST(CopyBufferStyles, EachCopyReplacesTheLastAndNamesThePaste) {
    CCopyBuffer buffer;
    // With nothing copied the text names no type. The argument decides whether the shortcut is
    // appended: 1 adds it, 0 leaves it off.
    EXPECT_STREQ(buffer.get_paste_menu_text(1), "&Paste...\tCtrl+V");
    RIFF riff{};
    std::strcpy(riff.name, "Riff");
    ASSERT_EQ(buffer.copy_riff(&riff), 0);
    RIFF* held = nullptr;
    EXPECT_TRUE(buffer.get_riff(held));
    EXPECT_STREQ(held->name, "Riff");
    EXPECT_STREQ(buffer.get_paste_menu_text(0), "&Paste Riff");

    BAND_STYLE band{};
    std::strcpy(band.name, "Band");
    ASSERT_EQ(buffer.copy_band_style(&band), 0);
    // The buffer holds one kind of content at a time, so copying the band style makes the riff
    // unavailable. Only the return value counts here; the old pointer in held is not read again.
    EXPECT_FALSE(buffer.get_riff(held));
    BAND_STYLE* held_band = nullptr;
    EXPECT_TRUE(buffer.get_band_style(held_band));
    EXPECT_STREQ(buffer.get_paste_menu_text(1), "&Paste Band Style\tCtrl+V");

    VORBIN_STYLE groove{};
    // Both passes copy the same record. The flag passed with it is what makes the menu say
    // Transition or Groove.
    for (int transition : {0, 1}) {
        ASSERT_EQ(buffer.copy_vorbin_style(&groove, transition), 0);
        EXPECT_STREQ(buffer.get_paste_menu_text(0), transition ? "&Paste Transition" : "&Paste Groove");
    }
    // Copying null reports success, yet it still drops the groove left by the loop: no musician
    // style is handed out and the menu text returns to the general one.
    EXPECT_EQ(buffer.copy_musician_style(nullptr), 0);
    MUSICIAN_STYLE* held_musician = nullptr;
    EXPECT_FALSE(buffer.get_musician_style(held_musician));
    EXPECT_STREQ(buffer.get_paste_menu_text(1), "&Paste...\tCtrl+V");
}

class SongDataTest : public MidiFileTest {
protected:
    void SetUp() override {
        MidiFileTest::SetUp();
        // Six tracks get the same four notes, 60 to 63 at clocks 0, 480, 960 and 1440. Names T0 to
        // T5 and the channel, also in the low half of the status byte, tell which source track a
        // pasted one came from.
        for (int i = 0; i < 6; ++i) {
            CSongTrack& t = *source_.m_tracks.get_at(i);
            t.m_kind = TRACK_KIND_MIDI;
            t.m_name = "T" + std::to_string(i);
            t.m_channel = static_cast<uint8_t>(i);
            for (uint32_t c = 0; c < 4; ++c) t.m_event_list.append(ev(c * 480, uint8_t(0x90 | i), uint8_t(60 + c), 100, 100));
        }
        source_.m_tempo_list.append(ev(960, EV_TEMPO, 0, 0, 90));
        copy_ = SONG_COPY_SETTINGS{};
        // Both ends belong to the range, so it is 1439 - 480 + 1 = 960 clocks long. It takes the
        // notes at 480 and 960 and leaves those at 0 and 1440, which gives two notes per track and
        // a shift of 960 for each inserted repetition.
        copy_.from = 480;
        copy_.thru = 1439;
        copy_.track_scope = SCOPE_ALL;
        copy_.copy_all_track_properties = 1;
        copy_.include_track_events = 1;
        copy_.include_tempo = 1;
        copy_.is_set = 1;
        paste_ = SONG_PASTE_SETTINGS{};
        paste_.repetitions = 1;
        paste_.destination = PASTE_MIRROR;
        paste_.paste_mode = PASTE_OVERWRITE;
        paste_.paste_track_properties = paste_.paste_track_events = paste_.paste_tempo = 1;
        paste_.is_set = 1;
    }
    // The paste position is the song's current clock, so it has to be set before the call. The
    // tests see 1 after a paste, 2 when the dialog hook cancels and -1 when the paste is refused.
    int paste_at(CSong& target, uint32_t clock, CCopyBuffer& buffer) {
        target.set_current_clocks_quiet(clock);
        return paste_song_data(target, &paste_, &buffer, 0, nullptr);
    }
    CSong source_;
    SONG_COPY_SETTINGS copy_{};
    SONG_PASTE_SETTINGS paste_{};
};

TEST_F(SongDataTest, CopiedDataOutlivesItsSongAndPastesMirrored) {
    CCopyBuffer buffer;
    {
        // The inner scope destroys this song before the paste, so the paste can succeed only if
        // the buffer holds its own copy of the events.
        CSong temporary;
        temporary.m_tracks.get_at(3)->m_kind = TRACK_KIND_MIDI;
        temporary.m_tracks.get_at(3)->m_event_list.append(ev(500, 0x93, 70, 90, 50));
        copy_song_data(temporary, &copy_, SONG_DATA_COPY, &buffer, 1);
    }
    ASSERT_TRUE(buffer.has_song_data());
    EXPECT_STREQ(buffer.get_paste_menu_text(1), "&Paste Song Data...\tCtrl+V");
    CSong target;
    EXPECT_EQ(paste_at(target, 1920, buffer), 1);
    // A note keeps its distance from the start of the copied range: 500 - 480 = 20, and 1920 + 20
    // = 1940. Mirroring puts it on the same track number it had, 3.
    EXPECT_EQ(notes_of(*target.m_tracks.get_at(3)), (std::vector<std::pair<uint32_t, int>>{{1940, 70}}));
    expect_song_whole(target);
}

TEST_F(SongDataTest, PasteModes) {
    CCopyBuffer buffer;
    copy_song_data(source_, &copy_, SONG_DATA_COPY, &buffer, 1);  // notes 61 @480, 62 @960 of each track
    // Overwriting swaps 61 and 62 for equal notes, so the list looks unchanged, while merging
    // doubles them. The slide modes insert at 1440 and push note 63 back by 960 per repetition: to
    // 1440 + 2 * 960 = 3360 with two, to 2400 with one.
    struct Case {
        int mode, reps;
        std::vector<std::pair<uint32_t, int>> track0;
    } cases[] = {
        {PASTE_OVERWRITE, 1, {{0, 60}, {480, 61}, {960, 62}, {1440, 63}}},
        {PASTE_MERGE, 1, {{0, 60}, {480, 61}, {480, 61}, {960, 62}, {960, 62}, {1440, 63}}},
        {PASTE_SLIDE, 2, {{0, 60}, {480, 61}, {960, 62}, {1440, 61}, {1920, 62}, {2400, 61}, {2880, 62}, {3360, 63}}},
        {PASTE_SLIDE_TRACKS, 1, {{0, 60}, {480, 61}, {960, 62}, {1440, 61}, {1920, 62}, {2400, 63}}},
    };
    for (const Case& c : cases) {
        CSong target;
        CSongTrack& t = *target.m_tracks.get_at(0);
        t.m_kind = TRACK_KIND_MIDI;
        for (uint32_t k = 0; k < 4; ++k) t.m_event_list.append(ev(k * 480, 0x90, uint8_t(60 + k), 100, 100));
        paste_.paste_mode = c.mode;
        paste_.repetitions = c.reps;
        // Overwrite and merge paste at 480, on top of existing notes. The slide modes paste at
        // 1440, right where the last note starts, so that its move shows.
        ASSERT_EQ(paste_at(target, c.mode == PASTE_OVERWRITE || c.mode == PASTE_MERGE ? 480 : 1440, buffer), 1);
        EXPECT_EQ(notes_of(t), c.track0) << "mode " << c.mode;
        expect_song_whole(target);
    }
}

// A stand-in document: what the song sends it and its current track.
struct DocumentRecorder {
    DocumentRecorder() {
        saved = g_song_document_hooks;
        // The hooks reach the recorder through the static pointer and ignore the document they are
        // given, so only one recorder can be in use at a time.
        g_song_document_hooks.update_all_views = [](CVorbelDoc*, void*, int hint, void*) { recorder->hints.push_back(hint); };
        g_song_document_hooks.set_modified = [](CVorbelDoc*, bool on) { recorder->modified = on; };
        g_song_document_hooks.current_track_index = [](CVorbelDoc*) { return recorder->current_track; };
        saved_undo = g_song_add_undo_item;
        g_song_add_undo_item = [](CUndoManager*, CSong*, int, const char* name) { recorder->undo_names.push_back(name); };
        recorder = this;
    }
    ~DocumentRecorder() {
        // The saved hooks go back before the pointer is cleared; a recorder hook called afterwards
        // would dereference null.
        g_song_document_hooks = saved;
        g_song_add_undo_item = saved_undo;
        recorder = nullptr;
    }
    void attach(CSong& song) {
        // No real document or undo manager stands behind these pointers. They are only passed
        // through to the hooks above, and code that read members through them would be reading the
        // recorder.
        song.m_document = reinterpret_cast<CVorbelDoc*>(this);
        song.m_undo_manager = reinterpret_cast<CUndoManager*>(this);
    }
    static inline DocumentRecorder* recorder = nullptr;
    std::vector<int> hints;
    std::vector<std::string> undo_names;
    bool modified = false;
    int current_track = -1;
    SONG_DOCUMENT_HOOKS saved;
    void (*saved_undo)(CUndoManager*, CSong*, int, const char*) = nullptr;
};

TEST_F(SongDataTest, SequentialPasteOutOfTracksKeepsWhatItPastedAndTellsTheViews) {
    CCopyBuffer buffer;
    copy_song_data(source_, &copy_, SONG_DATA_COPY, &buffer, 1);
    DocumentRecorder document;
    CSong target;
    document.attach(target);
    paste_.destination = PASTE_SEQUENTIAL;
    paste_.starting_track = 250;
    EXPECT_EQ(paste_at(target, 0, buffer), 1);
    ASSERT_FALSE(boxes_.boxes.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the rest of its wording free.
    EXPECT_EQ(boxes_.boxes.back().text.rfind("There weren't enough tracks available for the paste", 0), 0u);
    // Five of the six source tracks land on 250 to 254 and the last track stays blank. The paste
    // still returns 1 and keeps those five under a single undo item.
    for (int i = 250; i < 255; ++i) EXPECT_EQ(target.m_tracks.get_at(i)->m_name, "T" + std::to_string(i - 250));
    EXPECT_TRUE(target.m_tracks.get_at(255)->is_blank());
    EXPECT_EQ(document.undo_names, std::vector<std::string>{"Paste Song Data"});
    // Other hints may be sent as well, but the song-changed hint must come exactly once for the
    // whole paste.
    EXPECT_EQ(std::count(document.hints.begin(), document.hints.end(), HINT_SONG_CHANGED), 1);
    EXPECT_TRUE(document.modified);
    for (uint32_t i = 0; i < target.m_tempo_list.count(); ++i)
        EXPECT_NE(target.m_tempo_list[i].data1, 90) << "no song list after running out of tracks";
    expect_song_whole(target);
}

TEST_F(SongDataTest, AStartTrackOutsideTheSongIsReplacedByTheFirstBlankFromTheCurrentTrack) {
    CCopyBuffer buffer;
    copy_song_data(source_, &copy_, SONG_DATA_COPY, &buffer, 1);
    DocumentRecorder document;
    CSong target;
    document.attach(target);
    // Tracks 0 to 4 hold a note, so searching from current track 3 passes 3 and 4 and stops at 5.
    for (int i = 0; i < 5; ++i) target.m_tracks.get_at(i)->m_event_list.append(ev(0, 0x90, 60, 100, 10));
    document.current_track = 3;
    // None of the cases expects -2, so a hook that was never called shows up as a failure.
    int offered = -2;
    SONG_DATA_DIALOG_HOOKS saved = set_song_data_dialog_hooks(
        {nullptr, [&](CSong&, CCopyBuffer&, SONG_PASTE_SETTINGS& s, bool, const char*) {
             // Records the start track as the dialog would first show it, after the paste code has
             // corrected it. Returning 2 cancels, so the target stays the same for each case.
             offered = s.starting_track;
             return 2;
         }});
    struct Case {
        int start, offered;
    };
    // 256 is the first index past the end. Track 2 is inside the song and is kept although it
    // already holds a note: only an index out of range is replaced.
    for (const Case& c : {Case{-1, 5}, Case{300, 5}, Case{256, 5}, Case{2, 2}}) {
        paste_.starting_track = c.start;
        EXPECT_EQ(paste_at(target, 0, buffer), 2);
        EXPECT_EQ(offered, c.offered) << c.start;
    }
    // The hook refers to a local variable, so it must be taken out before the test returns. The
    // loop uses EXPECT, so a failed check does not skip this.
    set_song_data_dialog_hooks(std::move(saved));
    EXPECT_TRUE(document.undo_names.empty()) << "Cancel pastes nothing";
}

TEST_F(SongDataTest, AScopeWithoutTracksStillTakesTheChosenListsElseChangesNothing) {
    source_.m_chord_list.append(ev(480, EV_CHORD, 0, 0, 0));
    DocumentRecorder document;
    document.attach(source_);
    CCopyBuffer buffer;
    RIFF riff{};
    // The riff serves as a marker: a copy or cut that finds nothing to take must leave the earlier
    // content in the buffer.
    buffer.copy_riff(&riff);
    copy_.track_scope = SCOPE_SELECTED;   // no track is selected
    copy_.include_tempo = 0;
    for (int mode : {SONG_DATA_COPY, SONG_DATA_CUT}) {
        copy_song_data(source_, &copy_, mode, &buffer, 1);
        // Message boxes add up over the loop, one for the copy and a second for the cut.
        ASSERT_EQ(boxes_.boxes.size(), mode == SONG_DATA_COPY ? 1u : 2u);
        EXPECT_EQ(boxes_.boxes.back().text, "No tracks of the type selected could be found.");
    }
    EXPECT_EQ(buffer.m_content_type, CCopyBuffer::CONTENT_RIFF);
    EXPECT_TRUE(document.undo_names.empty());
    EXPECT_TRUE(document.hints.empty());
    EXPECT_EQ(notes_of(*source_.m_tracks.get_at(0)).size(), 4u);

    copy_.include_chords = 1;
    cut_song_data(source_, &copy_, &buffer);   // without the dialog hook: as if OK
    EXPECT_EQ(boxes_.boxes.size(), 2u);
    ASSERT_TRUE(buffer.has_song_data());
    EXPECT_TRUE(buffer.m_track_indexes.empty());
    // The buffer keeps events at their source clocks; the chord is still at 480 and not moved to
    // 0.
    EXPECT_EQ(buffer.m_song->m_chord_list[0].clocks, 480u);
    EXPECT_EQ(document.undo_names, std::vector<std::string>{"Cut Song Data"});
    // The cut took the chord only. With no track in scope the notes stay, even those inside the
    // range.
    EXPECT_EQ(notes_of(*source_.m_tracks.get_at(0)).size(), 4u);
}

TEST_F(SongDataTest, SingleTrackPasteMergesEveryTrack) {
    CCopyBuffer buffer;
    copy_song_data(source_, &copy_, SONG_DATA_COPY, &buffer, 1);
    CSong target;
    paste_.destination = PASTE_SINGLE_TRACK;
    paste_.starting_track = 0;
    EXPECT_EQ(paste_at(target, 0, buffer), 1);
    const CSongTrack& t = *target.m_tracks.get_at(0);
    EXPECT_EQ(t.m_name, "Multi-track paste");
    // Six tracks with two copied notes each make 12, so notes on the same clock are all kept.
    EXPECT_EQ(notes_of(t).size(), 12u);
    EXPECT_EQ(t.m_channel, 0) << "the first source track's settings";
}

TEST_F(SongDataTest, CutMovesLaterEventsAndKeepsTheFirstTimeSignature) {
    // Emptied first so that the 3/4 below is what stands at clock 0, inside the range to be cut.
    source_.m_time_sig_list.free_events();
    source_.m_time_sig_list.append_time_sig(0, 3, 4);
    source_.m_punch_in = 2400;
    source_.m_punch_out = 2879;
    copy_.from = 0;
    copy_.thru = 479;
    copy_.include_time_sigs = 1;
    copy_.adjust_punch = 1;
    CCopyBuffer buffer;
    cut_song_data(source_, &copy_, &buffer);
    // The cut removes 480 clocks, so note 60 goes and the others move forward by 480. The punch-in
    // point follows: 2400 - 480 = 1920.
    EXPECT_EQ(notes_of(*source_.m_tracks.get_at(0)),
              (std::vector<std::pair<uint32_t, int>>{{0, 61}, {480, 62}, {960, 63}}));
    ASSERT_GT(source_.m_time_sig_list.count(), 0u);
    EXPECT_EQ(source_.m_time_sig_list[0].clocks, 0u);
    EXPECT_EQ(source_.m_time_sig_list[0].data1, 3);
    EXPECT_EQ(source_.m_punch_in, 1920u);
    EXPECT_TRUE(buffer.has_song_data());
    expect_song_whole(source_);
}

TEST_F(SongDataTest, DeleteLeavesTheSharedBufferAlone) {
    CCopyBuffer& shared = global_copy_buffer();
    RIFF riff{};
    shared.copy_riff(&riff);
    // Keeping times leaves the gap open: notes 61 and 62 go, but 63 stays at 1440 where a closing
    // cut would move it to 480.
    copy_.keep_times = 1;
    delete_song_data(source_, &copy_);
    EXPECT_EQ(shared.m_content_type, CCopyBuffer::CONTENT_RIFF);
    EXPECT_EQ(notes_of(*source_.m_tracks.get_at(2)), (std::vector<std::pair<uint32_t, int>>{{0, 60}, {1440, 63}}));
    // The shared buffer outlives this test, so the riff is released here and not left for a later
    // one.
    shared.free_contents();
}

TEST_F(SongDataTest, SelectedEventsCopyAndCut) {
    CEventList& list = source_.m_tracks.get_at(1)->m_event_list;
    list[1].flags |= EVF_SELECTED;  // 61 @480
    list[3].flags |= EVF_SELECTED;  // 63 @1440
    // This scope takes the flagged events of the one track named by the index. Note 63 at 1440 is
    // taken although the range ends at 1439, and 62 stays at 960, so no gap is closed.
    copy_.track_scope = SCOPE_GIVEN_2;
    copy_.track_index = 1;
    CCopyBuffer buffer;
    cut_song_data(source_, &copy_, &buffer);
    EXPECT_EQ(notes_of(*source_.m_tracks.get_at(1)), (std::vector<std::pair<uint32_t, int>>{{0, 60}, {960, 62}}));
    EXPECT_EQ(notes_of(*source_.m_tracks.get_at(0)).size(), 4u) << "only the given track";
    CSong target;
    EXPECT_EQ(paste_at(target, 100, buffer), 1);
    // The spacing survives the paste: 480 maps to 100, and 1440 to 100 + (1440 - 480) = 1060.
    EXPECT_EQ(notes_of(*target.m_tracks.get_at(1)), (std::vector<std::pair<uint32_t, int>>{{100, 61}, {1060, 63}}));
    expect_song_whole(target);
}

TEST_F(SongDataTest, PasteNeedsASetRecordAndSongData) {
    CCopyBuffer buffer;
    CSong target;
    EXPECT_EQ(paste_at(target, 0, buffer), -1);
    // Filling the buffer first leaves the unset record as the only reason for the second refusal.
    copy_song_data(source_, &copy_, SONG_DATA_COPY, &buffer, 1);
    paste_.is_set = 0;
    EXPECT_EQ(paste_at(target, 0, buffer), -1);
    EXPECT_TRUE(target.m_tracks.get_at(0)->is_blank());
}

TEST_F(SongDataTest, PastedBandStylesAreLinkedOrCopied) {
    ASSERT_EQ(source_.add_band_styles(1), 0);
    // Events in the band style list refer to a style by its id, so the style has to exist before
    // the event is added.
    const uint32_t id = source_.m_isr_song->band_styles[0].id;
    source_.m_band_style_list.append_band_style(480, id);
    copy_.include_band_styles = 1;
    CCopyBuffer buffer;
    copy_song_data(source_, &copy_, SONG_DATA_COPY, &buffer, 1);
    paste_.paste_band_styles = 1;
    paste_.paste_track_events = 0;
    for (int linked : {1, 0}) {
        CSong target;
        paste_.paste_band_styles_linked = linked;
        paste_at(target, 0, buffer);
        paste_at(target, 1920, buffer);
        // Linked pastes share one style, so the second adds none. Unlinked, each of the two pastes
        // brings its own copy.
        EXPECT_EQ(target.m_isr_song->band_style_count(), linked ? 1 : 2) << "linked " << linked;
        for (uint32_t i = 0; i < target.m_band_style_list.count(); ++i) {
            const EVENT32& e = target.m_band_style_list[i];
            // The list also ends in an end-of-track event, which carries no style id. Each band
            // style event must lead to a style the target itself owns.
            if (e.status == EV_BAND_STYLE) {
                EXPECT_NE(target.find_band_style(event_id(e)), nullptr);
            }
        }
    }
}

}  // namespace
