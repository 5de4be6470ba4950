#include "core/song/CRiffBuilder.h"

#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/base/settings_values.h"
#include "core/styles/CRiffCompiler.h"
#include "core/song/CSong.h"
#include "core/styles/compiler_setup.h"

#include <filesystem>
#include <vector>
#include <system_error>

CRiffBuilder::CRiffBuilder() { reset(); }

CRiffBuilder::~CRiffBuilder() = default;

void CRiffBuilder::reset() {
    m_source_events = nullptr;
    m_from = 0;
    m_thru = 0;
    m_compiler_setup_path.clear();
    m_used_default_setup = false;
    m_target_riff = RIFF{};
    init_default_riff();
    m_events.free_events();
}

// The defaults of a new riff are whatever the song gives one: take them from a
// riff added to a scratch groove.
void CRiffBuilder::init_default_riff() {
    m_riff = RIFF{};
    CSong scratch;
    VORBIN_STYLE groove{};
    if (scratch.add_riffs(&groove, 1) != ERR_NO_ERROR || groove.riff_count() == 0) return;
    m_riff = groove.riffs[0];
    scratch.delete_riff(&groove, 0);
    m_riff.events = {};
}

void CRiffBuilder::create_riff(bool drum) {
    m_events.free_events();
    if (m_source_events != nullptr && m_thru > m_from && m_source_events->count() > 0) {
        // Pasting walks the source up to its End Of Track; a terminated copy makes
        // sure there is one.
        const CEventList& src = *m_source_events;
        std::vector<EVENT32> source(src.events(), src.events() + src.count());
        if (source.back().status != EV_END_OF_TRACK) {
            EVENT32 eot{};
            make_end_of_track(eot, source.back().clocks);
            source.push_back(eot);
        }
        m_events.paste(source.data(), m_from, m_thru - 1, 0, 1, false);
    }

    uint32_t real_events = 0;
    for (uint32_t i = 0; i < m_events.count(); ++i) {
        EVENT32& e = m_events[i];
        if (e.status == EV_END_OF_TRACK) continue;
        ++real_events;
        if (drum && (e.status & 0xF0) == EV_NOTE_ON)
            e.dur = static_cast<uint16_t>(g_settings_values.midi_to_style_dlg_drum_note_duration);
    }
    if (real_events == 0) {
        warning_box(drum ? "No events in range in CreateDrumRiff()" : "No events in range in CreateInstrumentRiff()");
        return;
    }

    // A missing setup file must not leave the riff uncompiled and without a length:
    // the program's default setup stands in, and the caller tells the user.
    COMPILER_SETUP setup = g_default_compiler_setup;
    std::error_code ec;
    m_used_default_setup = !std::filesystem::is_regular_file(m_compiler_setup_path, ec);
    if (!m_used_default_setup && load_compiler_setup_file(m_compiler_setup_path, setup) != 0) {
        report_error(ERR_USE_ERROR_STRING);
        return;
    }

    // The compiler wants the riff to have an event array; a scratch one of the same
    // size stands in and is dropped again whatever the outcome.
    int result = m_riff.events.append(m_events.count(), ERR_OUT_OF_MEMORY);
    if (result == ERR_NO_ERROR) {
        m_riff.compiler_setup = setup;
        m_riff.ref_root = m_target_riff.ref_root;
        m_riff.ref_chord_type = m_target_riff.ref_chord_type;
        CRiffCompiler compiler;
        result = compiler.compile_event_list(m_riff, m_riff.compiler_setup, m_events);
    }
    m_riff.events = {};
    if (result != ERR_NO_ERROR) {
        report_error(result);
        return;
    }
    m_riff.start = 0;
    m_riff.end = m_thru - m_from;
}
