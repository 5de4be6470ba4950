/*
 * Carries out the style editor's commands on items: choosing a musician's type, saving a groove or
 * riff to its own file, and importing MIDI events into a riff. Voicing table choices are numbered
 * from 1 throughout, with 0 for the default entry, so the list, the preselection and the applied
 * choice must keep that offset together. The save functions alter the live item for the length of
 * the call and then restore it. An import checks the event limit, records undo, and only then
 * replaces the riff's events.
 */
#include "core/styleeditor/style_item_commands.h"

#include "core/base/error_codes.h"
#include "core/document/CUndoManager.h"
#include "core/fileio/CMidiImportTrack.h"
#include "core/fileio/style_files.h"
#include "core/midi/style_patches.h"
#include "core/model/event32.h"
#include "core/song/CSong.h"
#include "core/styles/style_item_defaults.h"
#include "core/styles/style_item_free.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// The lengths are compared first because strncasecmp over b's length alone would accept a longer
// name that merely begins with b. The strnlen bound allows for a name that fills its field with no
// ending zero.
bool same_name(const char* a, std::size_t a_size, const std::string& b) {
    return std::string_view(a, strnlen(a, a_size)).size() == b.size() && strncasecmp(a, b.c_str(), b.size()) == 0;
}

constexpr NEW_MUSICIAN_PRESET NEW_MUSICIAN_PRESETS[] = {
    {33109, "Fingered Bass", COMPOSER_BASS, MUSICIAN_BASS},
    {33110, "", COMPOSER_RHYTHM, MUSICIAN_RHYTHM_1},
    {33111, "Standard Drum Kit", COMPOSER_DRUMS, MUSICIAN_DRUMMER},
    {33112, "Standard Drum Kit", COMPOSER_DRUM_FILL, MUSICIAN_DRUMMER},
    {33113, "", COMPOSER_MELODY, MUSICIAN_MELODY},
    {33105, "", COMPOSER_HARMONY, MUSICIAN_MELODY},
};

}  // namespace

// The scan does not stop at a match, so the last of several equal names wins: matches at 2 and 5
// give 5. No match gives 0, which cannot be told apart from a match on the first record.
int preselected_style_patch(const STYLE_PATCH_TABLE& table, const std::string& name) {
    int found = 0;
    // The table's count and its record array can differ in size; the smaller one bounds the loop.
    const std::size_t n = std::min<std::size_t>(table.count, table.records.size());
    for (std::size_t i = 0; i < n; ++i)
        if (same_name(table.records[i].name, sizeof table.records[i].name, name)) found = static_cast<int>(i);
    return found;
}

// Returns a position in the list voicing_table_entries builds, where the default entry comes
// first: the table at index 2 gives 3, and no match gives 0. As with the patches, the last match
// wins.
int preselected_voicing_table(const ISR_SONG* store, const std::string& name) {
    int found = 0;
    if (!store) return 0;
    for (std::size_t i = 0; i < store->voicing_tables.count(); ++i)
        if (same_name(store->voicing_tables[i].name, sizeof store->voicing_tables[i].name, name))
            found = static_cast<int>(i) + 1;
    return found;
}

std::vector<std::string> voicing_table_entries(const ISR_SONG* store) {
    std::vector<std::string> entries{USE_DEFAULT_VOICING_TABLE};
    if (store)
        for (const VOICING_TABLE& t : store->voicing_tables)
            entries.emplace_back(t.name, strnlen(t.name, sizeof t.name));
    return entries;
}

MUSICIAN_TYPE_CHOICE initial_musician_type_choice(const MUSICIAN_TYPE_REQUEST& request, const ISR_SONG* store,
                                                  const STYLE_PATCH_TABLE& table) {
    MUSICIAN_TYPE_CHOICE c;
    c.style_patch = preselected_style_patch(
        table, request.style_patch_name.empty() ? std::string(DEFAULT_STYLE_PATCH_NAME) : request.style_patch_name);
    c.voicing_table = preselected_voicing_table(store, request.voicing_table_name);
    // A composer or musician type outside its name list is ignored, and the choice keeps its
    // initial value.
    if (request.composer_type >= 0 && request.composer_type < int(COMPOSER_TYPE_NAMES.size()))
        c.composer_type = request.composer_type;
    if (request.musician_type >= 0 && request.musician_type < int(MUSICIAN_TYPE_NAMES.size()))
        c.musician_type = request.musician_type;
    return c;
}

void apply_musician_type_choice(MUSICIAN_STYLE& musician, const MUSICIAN_TYPE_CHOICE& choice, const ISR_SONG* store) {
    musician.composer_type = static_cast<std::uint8_t>(choice.composer_type);
    musician.musician_type = static_cast<std::uint8_t>(choice.musician_type);
    if (choice.composer_type == COMPOSER_DRUM_FILL) {
        set_style_text(musician.name, "Drum Fills");
        musician.track_mode = TRACK_MODE_COMPOSE;
    }
    if (store && choice.voicing_table >= 1 && choice.voicing_table <= int(store->voicing_tables.count())) {
        // Subtracting one undoes the offset of the default entry, so choice 1 is the store's first
        // table.
        const VOICING_TABLE& t = store->voicing_tables[std::size_t(choice.voicing_table - 1)];
        set_style_text(musician.voicing_table, std::string(t.name, strnlen(t.name, sizeof t.name)).c_str());
    }
    // A drum fill musician keeps its own name whatever was typed.
    if (choice.composer_type == COMPOSER_DRUM_FILL) return;
    const std::string patch(musician.style_patch, strnlen(musician.style_patch, sizeof musician.style_patch));
    // With no typed name the musician is called after its style patch, so the patch must be set
    // before this function runs.
    set_style_text(musician.name, (choice.name.empty() ? patch : choice.name).c_str());
}

const NEW_MUSICIAN_PRESET* new_musician_preset(int tool_command) {
    for (const NEW_MUSICIAN_PRESET& p : NEW_MUSICIAN_PRESETS)
        if (p.command == tool_command) return &p;
    return nullptr;
}

// The file gets the groove without its mute and solo flags and with the given weight, limited to
// what a byte holds (300 is saved as 255). The groove is changed in place for this, so nothing
// else may read it during the save.
int save_groove_as_file(CSong& song, const std::string& path, VORBIN_STYLE& groove, int weight) {
    const std::uint8_t flags = groove.flags, old_weight = groove.weight;
    groove.flags = static_cast<std::uint8_t>(flags & ~(VORBIN_MUTED | VORBIN_SOLO));
    groove.weight = static_cast<std::uint8_t>(std::clamp(weight, 0, 255));
    const int code = save_groove_style_file(song, path, &groove);
    // The result code is held back until the fields are restored, so a failed save also leaves the
    // groove as it was.
    groove.flags = flags;
    groove.weight = old_weight;
    return code;
}

int save_riff_as_file(CSong& song, const std::string& path, RIFF& riff) {
    const std::uint8_t flags = riff.flags2;
    // Solo is left out of the file in the same borrow-and-restore way as in save_groove_as_file.
    riff.flags2 = static_cast<std::uint8_t>(flags & ~RIFF_F2_SOLO);
    const int code = save_riff_file(song, path, &riff);
    riff.flags2 = flags;
    return code;
}

// Picks the first track with at least two channel events. The pointer refers into that track, so
// it is valid only while the tracks are kept.
const CEventList* riff_import_source(const std::vector<std::unique_ptr<CMidiImportTrack>>& tracks) {
    for (const auto& t : tracks)
        if (t && t->m_channel_events.count() > 1) return &t->m_channel_events;
    return nullptr;
}

bool strip_single_channel(EVENT32* events, std::uint32_t count) {
    int channel = -1;
    std::uint32_t end = 0;
    // The first pass only reads, so a mix of channels, such as statuses 0x90 and 0x91, returns
    // false with no event changed. It stops at End Of Track, and the second pass leaves that event
    // and anything after it alone.
    for (; end < count && !is_end_of_track(&events[end]); ++end) {
        if (!event_has_channel(&events[end])) continue;
        const int c = events[end].status & 0x0F;
        if (channel < 0)
            channel = c;
        else if (c != channel)
            return false;
    }
    if (channel < 0) return false;
    for (std::uint32_t i = 0; i < end; ++i) events[i].status = status_kind(events[i].status);
    return true;
}

int import_events_into_riff(CSong& song, RIFF& riff, const CEventList& source, CUndoManager* undo) {
    const std::uint32_t n = source.count();
    // Refused before anything changes: the riff keeps its events and needs no undo.
    if (n > MAX_RIFF_EVENTS) return ERR_MAX_EVENTS_EXCEEDED;
    // Working on a copy lets the last event's time be adjusted without touching the const source.
    std::vector<EVENT32> events(n);
    for (std::uint32_t i = 0; i < n; ++i) events[i] = source[i];
    // The End Of Track never lies before the event ahead of it.
    if (n >= 2 && events[n - 1].clocks < events[n - 2].clocks) events[n - 1].clocks = events[n - 2].clocks;
    // Undo has to record the riff before its events are freed. If that fails, the import stops
    // with the riff still intact; a null undo skips the recording.
    if (undo && !undo->add_riff_item(IMPORT_MIDI_INTO_RIFF_UNDO, &riff)) return -1;
    free_riff_events(&riff);
    if (const int code = song.add_riff_events(&riff, n)) return code;
    // The copy relies on add_riff_events having made room for n events; with n at 0 there is
    // nothing to copy.
    if (n) std::memcpy(riff.events.data(), events.data(), n * sizeof(EVENT32));
    // The result is ignored on purpose: events on several channels are a valid import and simply
    // keep their channels.
    strip_single_channel(riff.events.data(), n);
    riff.flags1 = static_cast<std::uint8_t>(riff.flags1 & ~RIFF_F1_COMPILED);
    return 0;
}
