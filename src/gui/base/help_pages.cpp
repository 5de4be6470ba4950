/*
 * Maps help context numbers to places in the help book with a constant table and two ways to read
 * it. One hands out the whole table as a view, the other looks up a single number by walking the
 * same entries, so both see a new line as soon as it is added. The entries are grouped by page and
 * not sorted by number, and several numbers may lead to the same page. Nothing here changes at run
 * time: there is no set-up call, no required order of calls and no lock, and both functions can be
 * called from any thread.
 */
#include "gui/base/help_pages.h"

#include <algorithm>
#include <iterator>

namespace {

// Grouped by page; a new window or dialog adds its line here and its part to the page.
constexpr HELP_PAGE help_pages[] = {
    // The book's own pages.
    {1, "index.htm"},
    {194, "tutorials.htm"},
    {389, "keyboard.htm"},

    // File menu.
    {219, "file.htm#new"},
    {221, "file.htm#open"},
    {222, "file.htm#close"},
    {223, "file.htm#close"},
    {224, "file.htm#save"},
    {225, "file.htm#save"},
    {226, "file.htm#save"},
    {227, "file.htm#template"},
    {228, "file.htm#export"},
    {229, "file.htm#export"},
    {237, "file.htm#export"},   // MIDI File Export Settings
    {230, "file.htm#songinfo"},
    {231, "file.htm#recent"},
    {232, "file.htm#exit"},
    {565, "file.htm#print"},   // File > Print and both print settings dialogs
    {566, "file.htm#print"},

    // Edit menu and its dialogs.
    {259, "edit.htm#undo"},
    {260, "edit.htm#undo"},
    {261, "edit.htm#history"},
    {262, "edit.htm#history"},
    {263, "edit.htm#copy"},
    {264, "edit.htm#copy"},
    {265, "edit.htm#delete"},
    {267, "edit.htm#paste"},
    {268, "edit.htm#pastemidi"},
    {269, "edit.htm#pastemidi"},
    {266, "edit.htm#insertmeasures"},
    {276, "edit.htm#transpose"},
    {281, "edit.htm#transpose"},
    {282, "edit.htm#transpose"},
    {277, "edit.htm#signatures"},
    {278, "edit.htm#signatures"},
    {279, "edit.htm#tempo"},
    {280, "edit.htm#tempo"},
    {270, "edit.htm#velocity"},
    {271, "edit.htm#velocity"},
    {272, "edit.htm#adjust"},
    {273, "edit.htm#quantize"},
    {274, "edit.htm#humanize"},
    {275, "edit.htm#controllerfill"},
    {560, "edit.htm#enharmonics"},

    // Select menu.
    {248, "select.htm#all"},
    {249, "select.htm#all"},
    {250, "select.htm#tracks"},
    {251, "select.htm#tracks"},
    {252, "select.htm#tracks"},
    {253, "select.htm#tracks"},
    {254, "select.htm#tracks"},
    {255, "select.htm#measures"},
    {256, "select.htm#measures"},
    {257, "select.htm#measures"},
    {258, "select.htm#measures"},

    // View and Window menus.
    {283, "view.htm#windows"},
    {284, "view.htm#windows"},
    {285, "view.htm#windows"},
    {286, "view.htm#windows"},
    {287, "view.htm#windows"},
    {288, "view.htm#windows"},
    {289, "view.htm#bars"},
    {290, "view.htm#bars"},
    {291, "view.htm#bars"},
    {376, "view.htm#window"},
    {377, "view.htm#window"},
    {378, "view.htm#window"},
    {379, "view.htm#window"},
    {381, "view.htm#window"},
    {382, "view.htm#window"},
    {380, "view.htm#tile"},

    // The tracks window and the Tracks menu.
    {327, "tracks.htm"},
    {294, "tracks.htm#insert"},
    {295, "tracks.htm#insert"},
    {298, "tracks.htm#type"},
    {299, "tracks.htm#clone"},
    {300, "tracks.htm#clone"},
    {301, "tracks.htm#clone"},
    {303, "tracks.htm#mutesolo"},   // solo, and the two splits share it
    {302, "tracks.htm#mutesolo"},
    {308, "tracks.htm#combine"},
    {304, "tracks.htm#patches"},
    {305, "tracks.htm#patches"},
    {495, "tracks.htm#patches"},   // Choose Patch
    {309, "tracks.htm#modes"},
    {310, "tracks.htm#modes"},
    {311, "tracks.htm#modes"},
    {312, "tracks.htm#meters"},
    {313, "tracks.htm#layouts"},
    {411, "tracks.htm#layouts"},

    // The transport bar and the Transport menu.
    {363, "transport.htm"},
    {355, "transport.htm#play"},
    {354, "transport.htm#play"},
    {356, "transport.htm#play"},
    {357, "transport.htm#record"},
    {351, "transport.htm#move"},
    {352, "transport.htm#move"},
    {353, "transport.htm#move"},
    {359, "transport.htm#move"},
    {360, "transport.htm#move"},
    {361, "transport.htm#move"},
    {362, "transport.htm#goto"},
    {350, "transport.htm#loop"},
    {349, "transport.htm#punchloop"},
    {415, "transport.htm#punchloop"},
    {562, "transport.htm#clock"},

    // The measures window (chord sheet) and the Measures menu.
    {328, "measures.htm"},
    {317, "measures.htm#chords"},
    {323, "measures.htm#chords"},
    {195, "measures.htm#chordentry"},
    {322, "measures.htm#delete"},
    {315, "measures.htm#punchloop"},
    {316, "measures.htm#snap"},
    {546, "measures.htm#snap"},
    {318, "measures.htm#text"},
    {319, "measures.htm#text"},
    {508, "measures.htm#text"},
    {509, "measures.htm#text"},
    {326, "measures.htm#display"},
    {564, "measures.htm#createchords"},
    {330, "measures.htm#bandstyles"},
    {331, "measures.htm#bandstyles"},
    {332, "measures.htm#bandstyles"},
    {334, "measures.htm#bandstyles"},
    {336, "measures.htm#bandstyles"},   // Assign, and the Assignment Options dialog
    {337, "measures.htm#bandstyles"},

    // Styles menu.
    {329, "styles.htm#compose"},
    {320, "styles.htm#drumfills"},
    {338, "styles.htm#progression"},
    {335, "styles.htm#maintenance"},
    {339, "styles.htm#maintenance"},
    {296, "styles.htm#edit"},
    {297, "styles.htm#edit"},
    {568, "styles.htm#stylebuilder"},
    {569, "styles.htm#miditostyle"},
    {572, "styles.htm#miditostyle"},
    {573, "styles.htm#miditostyle"},
    {574, "styles.htm#miditostyle"},

    // Old files.
    {340, "oldfiles.htm#libraries"},
    {341, "oldfiles.htm#libraries"},
    {589, "oldfiles.htm#migrate"},

    // The progression style window.
    {425, "progression.htm"},
    {451, "progression.htm#presets"},

    // The style editor: its tree, its pages and their dialogs.
    {34, "styleeditor.htm"},
    {463, "styleeditor.htm#song"},
    {464, "styleeditor.htm#bandstyle"},
    {465, "styleeditor.htm#effects"},
    {466, "styleeditor.htm#vorbin"},
    {467, "styleeditor.htm#riff"},
    {114, "styleeditor.htm#riff"},   // Set Riff Length
    {468, "styleeditor.htm#musician"},
    {469, "styleeditor.htm#range"},
    {470, "styleeditor.htm#musicianchords"},
    {471, "styleeditor.htm#harmony"},
    {472, "styleeditor.htm#weights"},
    {473, "styleeditor.htm#weights"},
    {578, "styleeditor.htm#weights"},   // Load Grooves
    {579, "styleeditor.htm#weights"},   // Load Transitions
    {474, "styleeditor.htm#drumfills"},
    {139, "styleeditor.htm#compiler"},

    // The event list, the piano roll and the chord voicing editor.
    {401, "eventlist.htm"},
    {398, "eventlist.htm#filter"},
    {530, "eventlist.htm#insert"},
    {402, "pianoroll.htm"},
    {129, "pianoroll.htm#noteproperties"},
    {532, "pianoroll.htm#noteproperties"},
    {143, "pianoroll.htm#riffedits"},
    {144, "pianoroll.htm#riffedits"},
    {145, "pianoroll.htm#riffedits"},
    {146, "pianoroll.htm#riffedits"},
    {147, "pianoroll.htm#riffedits"},
    {400, "chordvoicings.htm"},
    {104, "chordvoicings.htm#tables"},

    // Settings menu, the MIDI set-up and the device dialogs.
    {366, "mididevices.htm"},
    {375, "mididevices.htm#configure"},
    {71, "mididevices.htm#configure"},   // Add Device
    {72, "mididevices.htm#configure"},   // Edit Instrument Device
    {73, "mididevices.htm#configure"},   // Edit Drum Device
    {48, "mididevices.htm#drumkeys"},    // drum key map and style patch names
    {367, "mididevices.htm#stylepatches"},
    {368, "mididevices.htm#stylepatches"},
    {369, "mididevices.htm#stylepatches"},
    {374, "mididevices.htm#panic"},
    {365, "settings.htm#preferences"},
    {370, "settings.htm#metronome"},
    {371, "settings.htm#chordpreview"},
    {372, "settings.htm#switches"},
    {373, "settings.htm#switches"},
    {427, "settings.htm#filedialogs"},

    // Preferences pages.
    {435, "preferences.htm#chordpreview"},
    {436, "preferences.htm#folders"},
    {437, "preferences.htm#measures"},
    {438, "preferences.htm#colors"},
    {439, "preferences.htm#midi"},
    {440, "preferences.htm#recording"},
    {441, "preferences.htm#sequencer"},
    {442, "preferences.htm#tracks"},
    {443, "preferences.htm#colors"},
    {444, "preferences.htm#transport"},
    {445, "preferences.htm#undo"},

    // Help menu.
    {384, "help.htm#book"},
    {386, "help.htm#book"},
    {387, "help.htm#book"},
    {388, "help.htm#book"},
    {390, "help.htm#readme"},
    {392, "help.htm#web"},
    {561, "help.htm#web"},
    {393, "help.htm#about"},
};

}  // namespace

// The view points straight at the table and copies nothing. The table has static storage, so a
// caller may keep the view, or a page pointer read from it, for as long as the program runs. Its
// length comes from the array's own size, which the compiler counts from the entries, so adding a
// line needs no number changed here. Entries come in the order they are written, starting with
// context 1 and index.htm, and not by ascending number: 237 stands between 229 and 230. Code that
// needs them sorted must sort a copy, since the elements are const.
std::span<const HELP_PAGE> help_page_table() { return help_pages; }

// Only an exact number matches; there is no nearest entry and no fallback to the index page, so a
// caller that wants a default must choose it on null. Every int is a valid argument: 0 or a
// negative number is simply not in the table and gives null. Several contexts may share an answer:
// 222 and 223 both give file.htm#close. The part after # belongs to the returned text, so a caller
// that needs a bare file name must split it off. The string is a literal, which the caller must
// not free or change.
const char* find_help_page(int context) {
    // A linear search, because the table is ordered by page: it starts 1, 194, 389, 219, and a
    // binary search would miss entries. For 237 it passes the thirteen entries from 1 to 229 and
    // stops at the fourteenth, file.htm#export. The first match ends the search, so if a number
    // were listed twice the later line would have no effect, though help_page_table would still
    // show both.
    const auto it = std::find_if(std::begin(help_pages), std::end(help_pages),
                                 [context](const HELP_PAGE& p) { return p.context == context; });
    // The end is tested before the iterator is read, since it points past the last entry when
    // nothing matched. Null always means an unlisted context here, because every line of the table
    // holds a literal as its page. For example 565 gives file.htm#print, while 2 reaches the end
    // and gives null.
    return it == std::end(help_pages) ? nullptr : it->page;
}
