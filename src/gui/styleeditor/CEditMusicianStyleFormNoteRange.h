#pragma once
// The musician's note range page: the Vorbin note range (where the composer keeps the
// musician's wildcard notes) and the voicing note range (where it places the chord
// voicings), each marked on a keyboard whose keys play on the musician's sound. A
// changed range is stored at once with both ranges and marks the song modified.
#include "gui/styleeditor/musician_page.h"

class CEngineMessageEvent;
class CVoicingKeyboard;

inline constexpr int NOTE_RANGE_VORBIN_ID = 5378;
inline constexpr int NOTE_RANGE_VOICING_ID = 5425;

class CEditMusicianStyleFormNoteRange : public CMusicianPage {
public:
    CEditMusicianStyleFormNoteRange(wxWindow* parent, CSongTreeView* tree);

    CVoicingKeyboard* vorbin_keyboard() const { return m_vorbin_keyboard; }
    CVoicingKeyboard* voicing_keyboard() const { return m_voicing_keyboard; }
    void store_controls();

protected:
    void on_initial_update() override;

private:
    void on_message(CEngineMessageEvent& event);

    CVoicingKeyboard* m_vorbin_keyboard = nullptr;
    CVoicingKeyboard* m_voicing_keyboard = nullptr;
};
