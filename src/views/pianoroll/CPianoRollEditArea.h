#pragma once
// The note pane of the piano roll: the note grid with its measure and beat lines,
// the notes coloured by their compiled type, the selection, the play cursor and, on
// an uncompiled riff, the banner. The mouse tools hook in through the current note,
// the focus rectangle and the cursor of the current tool.
#include "base/win_types.h"
#include "views/pianoroll/CPianoRollPane.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>

struct EVENT32;

class CPianoRollEditArea : public CPianoRollPane {
public:
    explicit CPianoRollEditArea(CPianoRollWnd* owner);
    ~CPianoRollEditArea() override;

    void paint(wxDC& dc, const wxSize& size) override;

    // The cursor of the current tool.
    void set_tool_cursor();
    // Ends a mouse operation without its effect (Esc).
    void cancel_mouse_operation();
    // Opens the Note Properties dialog for m_properties_note (or the several-notes
    // dialog for the selection); beeps when there is no such note.
    void show_note_properties();

    // The hosting view or riff page.
    void* m_host = nullptr;
    // The note under a drag, or null.
    const EVENT32* m_current_note = nullptr;
    // The note a right press chose for the properties dialog, or null.
    EVENT32* m_properties_note = nullptr;
    // The focus rectangle (empty when not in use), shared with the rubber band.
    RECT m_focus_rect;

private:
    wxBitmap* m_black_key_bitmap = nullptr;
    wxCursor m_draw_cursor, m_erase_cursor, m_scrub_cursor;
};
