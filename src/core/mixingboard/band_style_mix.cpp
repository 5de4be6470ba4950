/*
 * Turns a musician's style record into a strip of board controls and turns a changed control back
 * into the record. Building walks one constant table: each row gives an element its place and
 * range, value_of supplies the starting value and block_of the parameters of its kind. A notice
 * goes the other way, from the element's group index to the musician and from its id to the field.
 * Both directions read through value_of, so a control and its field are compared in the same
 * terms. Ids choose fields, while links between elements count table positions.
 */
#include "core/mixingboard/band_style_mix.h"

#include "core/mixingboard/CBoardElementGroup.h"
#include "core/mixingboard/CMixingBoard.h"
#include "core/mixingboard/board_kinds.h"
#include "core/styles/style_records.h"

#include <memory>

namespace {

// Chorus, reverb and pan of 128 and above are not set: the knob's minimum.
int optional_byte(std::uint8_t value) { return value >= 128 ? -1 : value; }
// The way back from optional_byte: 0 to 127 is stored as it is, anything else as 255, so a knob at
// -1 is stored as 255 and reads as -1 again.
std::uint8_t stored_byte(int value) { return value >= 0 && value <= 127 ? static_cast<std::uint8_t>(value) : 255; }
// Reads the low byte as signed and drops the high one: 0x00F6 and 0xFFF6 both give -10.
int signed_low_byte(std::int16_t value) { return static_cast<std::int8_t>(value & 0xFF); }

// One row of the strip. The link is a position in STRIP, not an id, and -1 stands for no link: the
// label has id 17 but position 15. A row put in the middle shifts the positions behind it, and
// their links must follow.
struct ELEMENT_SPEC {
    int id, kind, x, y, width, height, min, max, notify, while_dragging, link;
};

// Element order is the link index; every link stays in the strip.
constexpr ELEMENT_SPEC STRIP[] = {
    {MIX_CHORUS_KNOB, BOARD_KIND_KNOB, 8, 6, 22, 23, -1, 127, 1, 1, 1},
    {MIX_CHORUS_DIGITS, BOARD_KIND_DIGITS, 37, 12, 27, 13, -1, 127, 0, 0, 0},
    {MIX_CHORUS_SPINNER, BOARD_KIND_SPINNER, 66, 10, 9, 17, 0, 1, 0, 0, 1},
    {MIX_REVERB_KNOB, BOARD_KIND_KNOB, 8, 49, 22, 23, -1, 127, 1, 1, 4},
    {MIX_REVERB_DIGITS, BOARD_KIND_DIGITS, 37, 54, 27, 13, -1, 127, 0, 0, 3},
    {MIX_REVERB_SPINNER, BOARD_KIND_SPINNER, 66, 52, 9, 17, 0, 1, 0, 0, 4},
    {MIX_VELOCITY_KNOB, BOARD_KIND_KNOB, 8, 91, 22, 23, -127, 127, 1, 1, 7},
    {MIX_VELOCITY_DIGITS, BOARD_KIND_DIGITS, 37, 97, 27, 13, -127, 127, 0, 0, 6},
    {MIX_VELOCITY_SPINNER, BOARD_KIND_SPINNER, 66, 95, 9, 17, 0, 1, 0, 0, 7},
    {MIX_PAN_KNOB, BOARD_KIND_KNOB, 8, 134, 22, 23, -1, 127, 1, 1, 10},
    {MIX_PAN_DIGITS, BOARD_KIND_DIGITS, 37, 139, 27, 13, -1, 127, 0, 0, 9},
    {MIX_PAN_SPINNER, BOARD_KIND_SPINNER, 66, 137, 9, 17, 0, 1, 0, 0, 10},
    {MIX_LEVEL_FADER, BOARD_KIND_FADER, 13, 180, 48, 172, -127, 127, 1, 1, 13},
    {MIX_LEVEL_DIGITS, BOARD_KIND_DIGITS, 23, 366, 27, 13, -127, 127, 0, 0, 12},
    {MIX_LEVEL_SPINNER, BOARD_KIND_SPINNER, 52, 364, 11, 17, 0, 1, 0, 0, 13},
    {MIX_NAME_LABEL, BOARD_KIND_LABEL, 4, 409, 67, 26, 0, 0, 1, 0, -1},
};

// A knob or fader and its digits read the same field, so they start out equal. Spinners and the
// label have no field and get 0.
int value_of(const MUSICIAN_STYLE& m, int id) {
    switch (id) {
        case MIX_CHORUS_KNOB: case MIX_CHORUS_DIGITS: return optional_byte(m.chorus);
        case MIX_REVERB_KNOB: case MIX_REVERB_DIGITS: return optional_byte(m.reverb);
        case MIX_VELOCITY_KNOB: case MIX_VELOCITY_DIGITS: return signed_low_byte(m.level_offset_2);
        case MIX_PAN_KNOB: case MIX_PAN_DIGITS: return optional_byte(m.pan);
        case MIX_LEVEL_FADER: case MIX_LEVEL_DIGITS: return signed_low_byte(m.style_level_offset);
        default: return 0;
    }
}

// The block's type has to fit the kind, because board_block casts to the expected type and gives
// null for another. A kind without a case here gets no block.
std::unique_ptr<BOARD_KIND_BLOCK> block_of(int id, int kind, const LOGFONT& font, COLORREF colour) {
    switch (kind) {
        case BOARD_KIND_KNOB: {
            auto b = std::make_unique<BOARD_KNOB_BLOCK>();
            b->bitmap_id = MIX_KNOB_BITMAP;
            b->center_offset = POINT{0, 0};
            b->pointer_radius = 10;
            b->pen_width = 2;
            b->pen_colour = RGB(0, 0, 0);
            return b;
        }
        case BOARD_KIND_DIGITS: {
            auto b = std::make_unique<BOARD_DIGITS_BLOCK>();
            b->strip_id = MIX_DIGITS_BITMAP;
            b->char_width = 9;
            b->char_height = 13;
            b->field_width = 3;
            // These three read their field through optional_byte, where -1 means not set. In the
            // velocity and level displays -1 is an ordinary offset and must stay a number.
            b->off = id == MIX_CHORUS_DIGITS || id == MIX_REVERB_DIGITS || id == MIX_PAN_DIGITS;
            b->pan = id == MIX_PAN_DIGITS;
            // These two reach -127, four characters in a field of three cells (27 wide, 9 for each
            // character).
            b->wide_negative = id == MIX_VELOCITY_DIGITS || id == MIX_LEVEL_DIGITS;
            return b;
        }
        case BOARD_KIND_SPINNER: {
            auto b = std::make_unique<BOARD_SPINNER_BLOCK>();
            b->left_step = 1;
            b->right_step = 10;
            return b;
        }
        case BOARD_KIND_FADER: {
            auto b = std::make_unique<BOARD_FADER_BLOCK>();
            b->background_id = MIX_FADER_BITMAP;
            b->thumb_id = MIX_THUMB_BITMAP;
            b->thumb_x = 12;
            b->thumb_width = 24;
            b->thumb_height = 44;
            b->grab_line = 21;
            return b;
        }
        case BOARD_KIND_LABEL: {
            auto b = std::make_unique<BOARD_LABEL_BLOCK>();
            b->margin_left = 2;
            b->margin_right = 1;
            b->margin_top = 1;
            b->margin_bottom = 0;
            b->word_wrap = 1;
            b->font = font;
            b->text_colour = colour;
            return b;
        }
        default: return nullptr;
    }
}

}  // namespace

void build_mix_strip(CMixingBoard& board, int index, const MUSICIAN_STYLE& musician, const LOGFONT& name_font,
                     COLORREF name_colour) {
    CBoardElementGroup* strip = board.add_group(MIX_STRIP_WIDTH * index, 0, MIX_STRIP_WIDTH, MIX_STRIP_HEIGHT);
    strip->m_background_id = MIX_STRIP_BITMAP;
    for (const ELEMENT_SPEC& s : STRIP) {
        auto e = std::make_unique<CBoardElement>();
        e->m_kind = s.kind;
        e->m_index = s.id;
        // The only tie from a control back to its musician: apply_mix_notice uses it as the index
        // into the musicians.
        e->m_group_index = index;
        e->m_notify = s.notify;
        e->m_notify_always = s.while_dragging;
        e->set_rect(s.x, s.y, s.width, s.height);
        if (s.link >= 0) e->add_link(index, s.link);
        e->m_min = s.min;
        e->m_max = s.max;
        e->m_value = value_of(musician, s.id);
        if (s.id == MIX_NAME_LABEL) e->m_label = musician.name;
        e->set_kind_block(s.kind, block_of(s.id, s.kind, name_font, name_colour));
        // The strip takes the element over and e is empty afterwards, so the setup has to be
        // finished before this line.
        strip->add_element(std::move(e));
    }
}

MIX_NOTICE apply_mix_notice(BAND_STYLE& band_style, const CBoardElement* element) {
    // Notices are queued: the element may belong to a strip the band style lost.
    if (!element || !element->m_board) return MIX_NOTICE::IGNORED;
    const int index = element->m_group_index;
    // Checked while still signed: a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= static_cast<int>(band_style.musicians.count())) return MIX_NOTICE::IGNORED;
    MUSICIAN_STYLE& m = band_style.musicians[static_cast<std::size_t>(index)];
    const int v = element->m_value;
    // A release where the press was (a knob clicked at its own value) changes nothing.
    if (element->m_index != MIX_NAME_LABEL && value_of(m, element->m_index) == v) return MIX_NOTICE::IGNORED;
    switch (element->m_index) {
        case MIX_CHORUS_KNOB: m.chorus = stored_byte(v); break;
        case MIX_REVERB_KNOB: m.reverb = stored_byte(v); break;
        // A negative value fills the high byte too, -10 becoming 0xFFF6, which signed_low_byte
        // reads back as -10.
        case MIX_VELOCITY_KNOB: m.level_offset_2 = static_cast<std::int16_t>(v); break;
        case MIX_PAN_KNOB: m.pan = stored_byte(v); break;
        case MIX_LEVEL_FADER: m.style_level_offset = static_cast<std::int16_t>(v); break;
        // The label is left out of the comparison above: its value_of is 0, so a click with an
        // element value of 0 would pass for no change.
        case MIX_NAME_LABEL: return MIX_NOTICE::NAME_CLICKED;
        // Digits and spinners end here; the record is written from knobs and the fader.
        default: return MIX_NOTICE::IGNORED;
    }
    return MIX_NOTICE::STORED;
}
