// The reading loop of every native file: one pass over the tokens that dispatches each
// on the current kind of the load target.
#include "core/base/error_codes.h"
#include "core/base/message_boxes.h"
#include "core/fileio/CFile.h"
#include "core/fileio/CLoadTarget.h"
#include "core/fileio/CTaggedFile.h"

#include <cstring>
#include <new>

namespace {

// What a song's style store record amounts to while no style file work is hooked in:
// its end marker returns to the song, everything inside is stepped over.
int default_style_token(CTaggedFile& file, CLoadTarget& target, TAGGED_READ_STATE&, uint16_t id, int kind) {
    if (kind == LOAD_KIND_ISR_SONG && id == 501) {
        if (!file.read_string_matches("Eis")) return ERR_FILE_INVALID_ISR_SONG_ENDING_VALIDATION;
        target.set_isr_song(nullptr);
        return 0;
    }
    return file.skip_token();
}

// Reads a warning or error text token into the shared buffer (at most 256 bytes).
int read_message_text(CTaggedFile& file) {
    char text[TOKEN_TEXT_LIMIT + 1] = {};
    const int e = file.read_string_into(text, TOKEN_TEXT_LIMIT);
    std::memcpy(g_error_text, text, sizeof text);
    return e;
}

}  // namespace

int CTaggedFile::read(CLoadTarget& target, CFile* file) {
    if (!file) return ERR_INVALID_SONG_FILE;
    m_file = file;

    TAGGED_READ_STATE st;
    const STYLE_FILE_HOOKS& hooks = style_file_hooks();
    if (hooks.begin_read) hooks.begin_read(st);

    const int start_kind = target.get_kind();
    if (start_kind == LOAD_KIND_NONE && m_preset_load != 1) return ERR_INVALID_SONG_FILE_CONTEXT;
    // Song record tokens are taken only by a song load: a style file read into a
    // song never reaches the song's own settings, tracks or lists.
    st.song_load = start_kind == LOAD_KIND_SONG;
    if (st.song_load) {
        begin_song_load(target);
        st.awaited = TK_SONG_BEGIN;
    }

    if (int e = begin_read()) return e;
    target.expect(TOKEN_END_OF_OBJECT);

    try {
        while (!st.finished && st.error == 0) {
            if (at_end()) {
                st.error = ERR_FILE_UNEXPECTED_END_OF_FILE;
                break;
            }
            uint16_t id = 0;
            if ((st.error = read_token_head(id)) != 0) break;

            if (st.awaited != TOKEN_NONE) {
                if (id == st.awaited)
                    st.awaited = TOKEN_NONE;
                else
                    id = TOKEN_INVALID;
            }

            switch (id) {
            case TOKEN_INVALID: st.error = ERR_FILE_INVALID_TOKEN; continue;
            case TOKEN_END_OF_OBJECT:
                st.finished = true;
                target.remove_expected(TOKEN_END_OF_OBJECT);
                continue;
            case TOKEN_ERROR_TEXT:
                st.finished = true;
                read_message_text(*this);
                st.error = ERR_USE_ERROR_STRING;
                continue;
            case TOKEN_WARNING_TEXT: {
                const int e = read_message_text(*this);
                info_box(g_error_text);
                st.error = e;
                continue;
            }
            default: break;
            }

            const int kind = target.get_kind();
            switch (kind) {
            case LOAD_KIND_NONE:
                if (id == PROGRESSION_PRESET_START_TOKEN) {
                    uint8_t mark = 0;
                    if ((st.error = read_byte(mark)) != 0) break;
                    if (mark != SETTINGS_MARK) {
                        st.error = ERR_FILE_INVALID_PROGRESSION_SETTINGS_STRUCTURE_VALIDATION;
                        break;
                    }
                    target.set_explicit_kind(LOAD_KIND_PROGRESSION);
                    m_preset_load = 1;
                    st.preset_opened = true;
                } else {
                    st.error = skip_token();
                }
                break;
            case LOAD_KIND_SONG: st.error = st.song_load ? read_song_token(target, st, id) : skip_token(); break;
            case LOAD_KIND_TRACKS: st.error = read_track_token(target, st, id); break;
            case LOAD_KIND_TEXT_LIST: st.error = read_text_list_token(target, st, id); break;
            case LOAD_KIND_PROGRESSION: st.error = read_progression_token(target, st, id); break;
            default:
                st.error = hooks.read_token ? hooks.read_token(*this, target, st, id, kind)
                                            : default_style_token(*this, target, st, id, kind);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        st.error = ERR_OUT_OF_MEMORY;
    }

    if (st.error) return st.error;
    const unsigned version = st.version_major * 100u + st.version_minor;
    if (version > 100) return ERR_CANNOT_LOAD_NEWER_SONG;
    if (!target.m_expected_tokens.empty()) return ERR_REQUIRED_TOKEN_NOT_FOUND;
    return 0;
}
