/*
 * Builds a song from a plan, composes it repeatably and reduces the result to values a test can
 * compare. build comes first: it fills the song that compose works on and sets the pointer that
 * band() dereferences.
 */
#include "content_fixture.h"

#include "core/model/chord_types.h"
#include "song_templates.h"

#include <cctype>

namespace content_test {

void STYLED_SONG::build(const std::string& band_style, uint32_t measures, const std::vector<uint32_t>& places,
                        const std::vector<std::string>& chords, const std::vector<uint32_t>& fill_measures) {
    load_shipped_tables();
    content::STYLE_SONG_PLAN plan;
    plan.band_style_path = band_style_file(band_style).string();
    plan.measures = measures;
    plan.places = places;
    plan.chords = chords;
    plan.fill_measures = fill_measures;
    try {
        placed = &content::build_style_song(*song, plan);
    } catch (const content::TextError& e) {
        // FAIL returns from build, so after a TextError placed is still unset and the next line,
        // which reads through it, is not reached.
        FAIL() << e.what();
    }
    measure_clocks = placed->measure_clocks;
}

void STYLED_SONG::compose(int mode, unsigned seed) {
    test::BoxRecorder boxes;
    // Seeded right before composing, so earlier random draws don't affect the result.
    plat::srand(seed);
    song->compose(mode, song->m_punch_in, song->m_punch_out, song->m_punch_in, song->m_punch_out, "Compose");
    for (const auto& box : boxes.boxes) ADD_FAILURE() << "box: " << box.text;
}

std::string test_name_of(const std::string& style) {
    std::string name;
    // The cast matters: isalnum is undefined for negative char values.
    for (char c : style)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

std::vector<NOTE> notes_of(const CEventList& list) {
    std::vector<NOTE> out;
    for (uint32_t i = 0; i < list.count(); ++i)
        if (is_note_on_status(list[i].status)) out.push_back({list[i].clocks, list[i].data1, list[i].data2, list[i].dur});
    return out;
}

bool is_chord_tone(const EVENT32& chord, int note) {
    const CHORD_TYPE_INFO& info = chord_type_info(chord.data2);
    // Compares pitch classes, so octaves don't matter: data1 7 plus a scale step of 4 gives 11,
    // which matches note 71 (71 % 12 = 11).
    for (int d = 0; d < 7; ++d)
        if (info.chord_tone[d] && (chord.data1 + info.scale[d]) % 12 == note % 12) return true;
    return false;
}

}  // namespace content_test
