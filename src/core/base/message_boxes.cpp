/*
 * Turns error codes into sentences and shows them through hooks that the user interface installs,
 * or on stderr when there are none. A function that has more to say than a code can carry writes
 * its text into a shared buffer and returns ERR_USE_ERROR_STRING; the display functions then show
 * that buffer instead of looking the code up. Other codes pass through a chain of lookup
 * functions, each returning nullptr to hand the code on. Because there is one buffer, the text has
 * to be shown or copied before the next failure overwrites it.
 */
#include "core/base/message_boxes.h"

#include "core/base/error_codes.h"
#include "core/base/failure_words.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

// Holds the text that ERR_USE_ERROR_STRING refers to. Its size includes the closing NUL, and there
// is no lock around it.
char g_error_text[ERROR_TEXT_SIZE] = {};
int g_last_error_code = 0;

namespace {

// A local static is created on first use, so the hooks can be reached even while other global
// objects are still being set up.
UiHooks& hooks() {
    static UiHooks h;
    return h;
}

// Longer text is cut to fit, by bytes. The source is a separate string, so it does not overlap the
// buffer that memcpy fills.
void copy_to_error_text(const std::string& s) {
    const std::size_t n = std::min(s.size(), ERROR_TEXT_SIZE - 1);
    std::memcpy(g_error_text, s.data(), n);
    g_error_text[n] = '\0';
}

int show(BoxKind kind, const std::string& text) {
    // Without a hook nobody can answer, so a question counts as No and the action it asks about is
    // not confirmed.
    if (hooks().box) return hooks().box(kind, text);
    std::fprintf(stderr, "%s: %s\n", APPLICATION_TITLE, text.c_str());
    return kind == BoxKind::question ? IDNO : IDOK;
}

}  // namespace

// Returns the code that points to the buffer, so a failing function can set the text and return in
// one statement. Arguments must not point into g_error_text, because vsnprintf may not read from
// the buffer it writes.
int set_error_text_f(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(g_error_text, ERROR_TEXT_SIZE, fmt, ap);
    va_end(ap);
    return ERR_USE_ERROR_STRING;
}

// Gives back the hooks that were in place, so a caller can install its own for a while and restore
// the former ones afterwards.
UiHooks set_ui_hooks(UiHooks h) { return std::exchange(hooks(), std::move(h)); }

int warning_box(const std::string& text) { return show(BoxKind::warning, text); }
int info_box(const std::string& text) { return show(BoxKind::information, text); }
// A default other than IDNO is passed on as IDYES. The default button reaches only the question
// hook; the general box hook and the stderr path are not told of it.
int yes_no_box(const std::string& text, int default_button) {
    if (hooks().question) return hooks().question(text, default_button == IDNO ? IDNO : IDYES);
    return show(BoxKind::question, text);
}

int show_error_code_for_track(int code, int track) {
    // With ERR_USE_ERROR_STRING the buffer already holds the message and is left alone, so the
    // track number does not appear in it.
    if (code != ERR_USE_ERROR_STRING) copy_to_error_text(error_code_text(code, track));
    return warning_box(g_error_text);
}

int show_error_code(int code) { return show_error_code_for_track(code, NO_TRACK); }
int report_error(int code) { return show_error_code(code); }

namespace {

// The part of a file a reader's code complains about; nullptr for the file as a whole.
const char* damaged_part(int code) {
    // The words go into the middle of damage_reason's sentence, so they carry their article: "a
    // riff", "the song". Some of the index codes are also listed in missing_item. error_code_text
    // asks that function first, so for those codes the words here appear only when a load failure
    // is being described.
    switch (code) {
    case ERR_INVALID_BAND_STYLE_COUNT:
    case ERR_FILE_INVALID_BAND_STYLE_STARTING_VALIDATION:
    case ERR_FILE_INVALID_BAND_STYLE_ENDING_VALIDATION:
    case ERR_INVALID_BAND_STYLE_INDEX:
    case ERR_FILE_INVALID_BAND_STYLE_PROGRESSION_SETTINGS: return "a band style";
    // Profiles and composer settings that belong to a musician are reported as the musician, so
    // several codes end in the same words.
    case ERR_INVALID_MUSICIAN_STYLE_COUNT:
    case ERR_INVALID_MUSICIAN_STYLE_INDEX:
    case ERR_INVALID_MUSICIAN_STYLE_POOL_TYPE:
    case ERR_FILE_INVALID_MUSICIAN_STYLE_ENDING_VALIDATION:
    case ERR_FILE_INVALID_MUSICIAN_STYLE_STARTING_VALIDATION:
    case ERR_FILE_INVALID_MUSICIAN_STYLE_BENDER_PROFILE:
    case ERR_FILE_INVALID_BENDER_PROFILE_ENDING_VALIDATION:
    case ERR_FILE_INVALID_MUSICIAN_STYLE_EXPRESSION_PROFILE:
    case ERR_FILE_INVALID_EXPRESSION_PROFILE_ENDING_VALIDATION:
    case ERR_FILE_INVALID_MUSICIAN_STYLE_HARMONY_COMPOSER_SETTINGS:
    case ERR_FILE_INVALID_HARMONY_COMPOSER_SETTINGS_ENDING_VALIDATION:
    case ERR_FILE_INVALID_MUSICIAN_STYLE_DRUM_FILL_COMPOSER_SETTINGS:
    case ERR_FILE_INVALID_DRUM_FILL_COMPOSER_SETTINGS_ENDING_VALIDATION: return "a musician";
    case ERR_INVALID_VORBIN_STYLE_INDEX:
    case ERR_FILE_INVALID_GROOVE_STYLE_ENDING_VALIDATION:
    case ERR_FILE_INVALID_GROOVE_STYLE_STARTING_VALIDATION:
    case ERR_INVALID_GROOVE_STYLE_COUNT: return "a groove";
    case ERR_FILE_INVALID_TRANS_STYLE_ENDING_VALIDATION:
    case ERR_FILE_INVALID_TRANS_STYLE_STARTING_VALIDATION:
    case ERR_INVALID_TRANS_STYLE_COUNT: return "a transition";
    case ERR_INVALID_RIFF_INDEX:
    case ERR_FILE_INVALID_RIFF_ENDING_VALIDATION:
    case ERR_FILE_INVALID_RIFF_STARTING_VALIDATION:
    case ERR_INVALID_RIFF_COUNT:
    case ERR_INVALID_RIFF_EVENT_COUNT:
    // Event counts of drum fills and slave tracks are reported as a riff as well.
    case ERR_INVALID_DRUM_FILL_EVENT_COUNT:
    case ERR_INVALID_SLAVE_TRACK_EVENT_COUNT: return "a riff";
    case ERR_INVALID_VOICING_TABLE_COUNT:
    case ERR_INVALID_VOICING_BANK_PTR:
    case ERR_INVALID_VOICING_TABLE_INDEX:
    // A single voicing or a voicing bank is reported as the table here, while missing_item has
    // separate words for a voicing.
    case ERR_INVALID_VOICING_INDEX:
    case ERR_FILE_INVALID_VOICING_BANK_ENDING_VALIDATION:
    case ERR_FILE_INVALID_VOICING_BANK_STARTING_VALIDATION:
    case ERR_FILE_INVALID_VOICING_ENDING_VALIDATION:
    case ERR_FILE_INVALID_VOICING_STARTING_VALIDATION:
    case ERR_FILE_INVALID_VOICING_TABLE_ENDING_VALIDATION:
    case ERR_FILE_INVALID_VOICING_TABLE_STARTING_VALIDATION:
    case ERR_INVALID_VOICING_BANK_COUNT:
    case ERR_INVALID_VOICING_COUNT: return "a chord voicing table";
    case ERR_INVALID_META_EVENT_STREAM_COUNT:
    case ERR_INVALID_META_EVENT_INDEX:
    case ERR_INVALID_META_EVENT_STREAM_INDEX:
    case ERR_FILE_INVALID_EVENT_STREAM_ENDING_VALIDATION:
    case ERR_FILE_INVALID_EVENT_STREAM_STARTING_VALIDATION:
    case ERR_FILE_INVALID_META_EVENT_STREAM_ENDING_VALIDATION:
    case ERR_FILE_INVALID_META_EVENT_STREAM_STARTING_VALIDATION:
    case ERR_INVALID_META_EVENT_COUNT: return "an event stream";
    case ERR_INVALID_PROGRESSION_LIST_EVENT_COUNT:
    case ERR_INVALID_PROGRESSION_EVENT_LIST:
    case ERR_FILE_INVALID_PROGRESSION_SETTINGS_ENDING_VALIDATION:
    case ERR_FILE_INVALID_PROGRESSION_SETTINGS_STRUCTURE_VALIDATION: return "the progression settings";
    case ERR_FILE_INVALID_TRACKS_STARTING_VALIDATION:
    case ERR_FILE_INVALID_TRACKS_ENDING_VALIDATION:
    case ERR_INVALID_TRACK_NUMBER:
    case ERR_INVALID_TRACK_EVENT_COUNT:
    case ERR_MISSING_END_OF_TRACK: return "a track";
    case ERR_FILE_INVALID_SONG_STARTING_VALIDATION:
    case ERR_FILE_INVALID_SONG_ENDING_VALIDATION: return "the song";
    case ERR_INVALID_EVENT_COUNT: return "a track";
    case ERR_INVALID_TEMPO_EVENT_COUNT: return "the tempo changes";
    case ERR_INVALID_TIME_SIG_EVENT_COUNT: return "the time signatures";
    case ERR_INVALID_KEY_SIG_EVENT_COUNT: return "the key signatures";
    case ERR_INVALID_CHORD_LIST_EVENT_COUNT: return "the chords";
    case ERR_INVALID_COMMENTS_LIST_EVENT_COUNT: return "the comments";
    case ERR_INVALID_PART_NAME_LIST_EVENT_COUNT: return "the part names";
    case ERR_INVALID_MEASURE_LINE_BREAKS_LIST_EVENT_COUNT:
    case ERR_INVALID_MEASURES_PER_LINE_LIST_EVENT_COUNT: return "the chord sheet's layout";
    case ERR_INVALID_BAND_STYLE_LIST_EVENT_COUNT: return "the band style changes";
    case ERR_FILE_INVALID_ISR_SONG_STARTING_VALIDATION:
    case ERR_FILE_INVALID_ISR_SONG_ENDING_VALIDATION:
    case ERR_FILE_INVALID_SONG_STYLE_STARTING_VALIDATION:
    case ERR_FILE_INVALID_SONG_STYLE_ENDING_VALIDATION: return "the styles";
    // The caller then says only that the whole is damaged, which is also what a newly added code
    // gets until it is listed here.
    default: return nullptr;
    }
}

// What the song has no more room for, or nullptr when the code is no limit.
const char* exceeded_limit(int code) {
    // The words follow "cannot hold any more", so they are plurals without an article.
    switch (code) {
    case ERR_MAX_BAND_STYLES_EXCEEDED: return "band styles";
    case ERR_MAX_EVENTS_EXCEEDED: return "events";
    case ERR_MAX_VORBIN_STYLES_EXCEEDED: return "grooves and transitions";
    case ERR_MAX_META_EVENTS_EXCEEDED:
    case ERR_MAX_META_EVENT_STREAMS_EXCEEDED: return "event streams";
    case ERR_MAX_MUSICIAN_STYLES_EXCEEDED: return "musicians";
    // Too many entries and too large a sum of weights get the same words.
    case ERR_MAX_POOL_ENTRIES_EXCEEDED:
    case ERR_MAX_GROOVE_STYLE_POOL_ENTRIES_EXCEEDED:
    case ERR_MAX_GROOVE_STYLE_POOL_WEIGHT_SUM_EXCEEDED:
    case ERR_MAX_TRANS_STYLE_POOL_ENTRIES_EXCEEDED:
    case ERR_MAX_TRANS_STYLE_POOL_WEIGHT_SUM_EXCEEDED:
    case ERR_MAX_MAJOR_CHORD_POOL_ENTRIES_EXCEEDED:
    case ERR_MAX_MAJOR_CHORD_POOL_WEIGHT_SUM_EXCEEDED: return "style choices";
    case ERR_MAX_RIFFS_EXCEEDED: return "riffs";
    case ERR_MAX_VOINCINGS_EXCEEDED: return "chord voicings";
    case ERR_MAX_VOICING_TABLES_EXCEEDED: return "chord voicing tables";
    default: return nullptr;
    }
}

// What the song or style editor could not find: codes of a lookup or an index, which a
// command meets when the item it works on is gone; nullptr for other codes.
const char* missing_item(int code) {
    // The words stand between "The" and "could not be found", so they are singular and have no
    // article.
    switch (code) {
    case ERR_INVALID_BAND_STYLE_INDEX:
    case ERR_UNABLE_TO_RETRIEVE_BAND_STYLE_PTR: return "band style";
    case ERR_INVALID_MUSICIAN_STYLE_INDEX:
    case ERR_UNABLE_TO_RETRIEVE_MUSICIAN_STYLE_PTR: return "musician";
    case ERR_INVALID_VORBIN_STYLE_INDEX: return "groove or transition";
    case ERR_UNABLE_TO_RETRIEVE_GROOVE_STYLE_PTR: return "groove";
    case ERR_UNABLE_TO_RETRIEVE_TRANS_STYLE_PTR: return "transition";
    case ERR_INVALID_RIFF_INDEX:
    case ERR_UNABLE_TO_RETRIEVE_RIFF_PTR: return "riff";
    case ERR_INVALID_META_EVENT_INDEX:
    case ERR_INVALID_META_EVENT_STREAM_INDEX: return "event stream";
    case ERR_INVALID_VOICING_TABLE_INDEX:
    case ERR_INVALID_VOICING_BANK_PTR: return "chord voicing table";
    case ERR_INVALID_VOICING_INDEX: return "chord voicing";
    case ERR_INVALID_TRACK_NUMBER: return "track";
    case ERR_UNABLE_TO_GET_DOCUMENT_PTR: return "song";
    // Reads in full as "The style tree's item could not be found".
    case ERR_UNABLE_TO_GET_TREE_ITEM_DATA: return "style tree's item";
    default: return nullptr;
    }
}

// The words of the codes that are neither a file's damage, a limit nor a missing item.
const char* plain_words(int code) {
    // error_code_text asks here first, so a code listed both here and in damage_reason gets these
    // words in a command and the other ones in a load failure. ERR_OUT_OF_MEMORY is such a code:
    // only the load text adds "to load it".
    switch (code) {
    case ERR_NO_ERROR: return "The command succeeded.";
    case ERR_OUT_OF_MEMORY: return "There is not enough memory.";
    case ERR_NO_DEVICE_HEADERS_FOUND: return "No device definitions were found.";
    case ERR_NO_VALID_DEVICE_HEADERS_FOUND: return "None of the device definitions could be read.";
    case ERR_FILE_WRITE_ERROR: return "The file could not be written.";
    case ERR_UNABLE_TO_CREATE_MENU: return "The menu could not be opened.";
    case ERR_UNABLE_TO_CREATE_POPUP_EDIT: return "The text box could not be opened.";
    case ERR_SOURCE_AND_DEST_IDX_ARE_EQUAL: return "An item cannot be moved onto itself.";
    case ERR_INVALID_SONG_TREE_ITEM_TYPE: return "The command does not work on the selected item of the style tree.";
    case ERR_NO_DEVICES_INSTALLED: return "No MIDI devices are installed.";
    case ERR_NO_MIDI_OUTPUT_PORTS_SELECTED:
        return "No MIDI output port is chosen: choose one in Settings > MIDI Devices.";
    default: return nullptr;
    }
}

}  // namespace

std::string error_code_text(int code, int track) {
    // Returned as it stands, without the track prefix, and as a copy that a later change of the
    // buffer does not touch.
    if (code == ERR_USE_ERROR_STRING) return g_error_text;
    // The order decides which words win: plain words, then a missing item, then the reasons for a
    // failed load. For a riff index error on track 0 the result is "Track 1: The riff could not be
    // found: it may have been deleted." A code outside the known range gets the general sentence.
    std::string text;
    if (const char* words = plain_words(code))
        text = words;
    else if (const char* item = missing_item(code))
        text = std::string("The ") + item + " could not be found: it may have been deleted.";
    else if (code >= 0 && code < NUMBER_OF_ERROR_CODES)
        text = load_failure_reason(code);
    else
        text = "An unexpected error occurred.";
    // Tracks are numbered from 0 in the code and from 1 in the text.
    if (track != NO_TRACK) text = "Track " + std::to_string(static_cast<unsigned>(track) + 1) + ": " + text;
    return text;
}

// Does not handle ERR_USE_ERROR_STRING specially, so callers deal with that code before they come
// here.
std::string load_failure_reason(int code) { return damage_reason(code, "The file"); }

// The second argument opens the sentence in the last two returns only, so it should be a noun
// phrase with a capital letter. The fixed sentences of the switch and the one about limits ignore
// it.
std::string damage_reason(int code, const std::string& damaged) {
    switch (code) {
    case ERR_FILE_EMPTY_FILE: return "The file is empty.";
    case ERR_FILE_UNEXPECTED_END_OF_FILE: return "The file ends too soon: it was cut short or is damaged.";
    case ERR_FILE_READ_ERROR: return "The file could not be read.";
    case ERR_OUT_OF_MEMORY: return "There is not enough memory to load it.";
    case ERR_CANNOT_LOAD_NEWER_SONG: return "It was saved by a newer version of VORBEL.";
    case ERR_INVALID_TOKEN_CHECK_BYTE:
    case ERR_FILE_READ_BAD_DATA_SIZE:
    case ERR_FILE_INVALID_TOKEN:
    case ERR_INVALID_SONG_FILE:
    case ERR_INVALID_SONG_FILE_CONTEXT:
    case ERR_INVALID_FILE_CONTEXT:
    case ERR_REQUIRED_TOKEN_NOT_FOUND: return "It is not a VORBEL file of this kind, or it is damaged.";
    default: break;
    }
    // Limits are asked before damage, because a full song does not mean that the file is broken.
    if (const char* limit = exceeded_limit(code)) return std::string("The song cannot hold any more ") + limit + ".";
    // For ERR_INVALID_RIFF_COUNT and "The file" this gives "The file is damaged: a riff in it
    // cannot be read."
    if (const char* part = damaged_part(code)) return damaged + " is damaged: " + part + " in it cannot be read.";
    return damaged + " is damaged.";
}

// Adds the path to a load failure and moves the result into the shared buffer. The caller has to
// go on with the returned code, since the one it passed in no longer leads to this text.
int name_load_failure(const std::string& path, int code) {
    if (code == ERR_NO_ERROR) return code;
    // The reason is copied out of the buffer first, because the new text is written over it below.
    std::string why = code == ERR_USE_ERROR_STRING ? std::string(g_error_text) : load_failure_reason(code);
    // A text that already names the path is kept. Calling this again for the same path at an outer
    // level therefore does not wrap the message twice, as long as the path was not cut off when
    // the buffer was filled.
    if (code == ERR_USE_ERROR_STRING && why.find(path) != std::string::npos) return code;
    std::string text = "Unable to load " + path + ".";
    // An empty buffer leaves just the first line, without a dangling line break.
    if (!why.empty()) text += "\n" + why;
    copy_to_error_text(text);
    return ERR_USE_ERROR_STRING;
}

// Goes through the cause number, so system errors and causes given directly share one set of
// sentences.
std::string errno_cause_text(int err) { return get_file_exception_text(file_cause_of_errno(err)); }

// The numbers returned are positions in the table of get_file_exception_text, so the two must
// change together. ENOSPC gives 13, which is "The disk is full."
int file_cause_of_errno(int err) {
    switch (err) {
    case 0: return 0;                                  // none
    case ENOENT: return 2;                             // file not found
    // A loop of links counts as a bad path, like a path component that is not a folder.
    case ENOTDIR:
    case ELOOP: return 3;                              // bad path
    case EMFILE:
    case ENFILE: return 4;                             // too many open files
    // Opening a folder for writing and writing to a running program are reported as denied access
    // too.
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return 5;                            // access denied
    case ESPIPE:
    case EINVAL: return 9;                             // bad seek
    case EIO: return 10;                               // hardware error
    case ENOSPC: return 13;                            // disk full
    case EFBIG: return 15;                             // file too large
    case EDQUOT: return 16;                            // quota exceeded
    case EROFS: return 17;                             // read-only disk
    case ENAMETOOLONG: return 18;                      // name too long
    // Any other errno value becomes the unspecified error, so the lookup still finds a sentence.
    default: return 1;                                 // generic
    }
}

std::string get_file_exception_text(int cause) {
    // The position of a text is its cause number, so a line inserted in the middle would shift the
    // meaning of those after it. Some entries are not produced by file_cause_of_errno but can
    // still be asked for by number.
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of file was reached.",
        "The file has reached the largest size allowed.",
        "The disk quota was exceeded.",
        "The disk is read-only.",
        "The file name or path is too long.",
    };
    // The bound comes from the table's own size: with 19 texts, 0 to 18 are valid, and a negative
    // or larger cause gets the fallback.
    if (cause < 0 || cause >= static_cast<int>(std::size(texts))) return "Unknown cause.";
    return texts[cause];
}

// Tells the hook that waiting starts; the destructor tells it that waiting ends, also when the
// scope is left early by a return or an exception. Two nested objects send true, true, false,
// false, so the first false arrives while the outer one still exists.
CWaitCursor::CWaitCursor() {
    if (hooks().wait_cursor) hooks().wait_cursor(true);
}
CWaitCursor::~CWaitCursor() {
    // The hook is looked up anew, so if the hooks were replaced in the meantime, the end is
    // reported to the new one.
    if (hooks().wait_cursor) hooks().wait_cursor(false);
}
