// The chord sheet's picture, pixel for pixel, is the one it has always painted, on a song
// built here: chords of many lengths, part names, comments, a band style change, a time
// signature change and a long song scrolled into. VORBEL_WRITE_REFERENCE=1 writes the
// reference picture anew.
#include "sheet_chords.h"
#include "gui/grid/CGridViewBase.h"
#include "gui/measures/CMeasuresCanvas.h"
#include "gui/measures/measure_drawing.h"
#include "gui/measures/measure_text_cache.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CSong> sheet_song() {
    auto song = std::make_unique<CSong>();
    CTimeSigEventList& ts = song->m_time_sig_list;
    ts.ensure_start_time_sig();
    const char* names[] = {"C", "Am7", "Fmaj7", "G7sus4", "Bb13", "F#m7b5", "Ebadd9/G", "D"};
    for (int m = 0; m < 120; ++m) {
        for (int beat = 0; beat < 4; beat += 1 + m % 3)
            insert_named_chord(*song, names[(m * 3 + beat) % 8], std::uint32_t(m * 480 + beat * 120));
        if (m % 8 == 0) {
            song->m_part_name_list.append_text(m * 480, "Part " + std::to_string(m / 8));
            song->m_band_style_list.insert_event_values(true, m * 480, EV_BAND_STYLE, 0, 0, 0);
        }
        if (m % 5 == 2) song->m_comments_list.append_text(m * 480 + 240, "comment " + std::to_string(m));
    }
    return song;
}

}  // namespace

TEST(MeasuresPicture, PaintsTheSamePictureAsItsReference) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const std::unique_ptr<CSong> song = sheet_song();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Sheet");
    const wxSize size(880, 520);
    frame->SetClientSize(size);
    auto* canvas = new CMeasuresCanvas(frame, song.get(), nullptr);
    frame->Show();
    canvas->initial_update();
    frame->Layout();
    const auto picture = [&] {
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            canvas->paint_to(dc, size);
        }
        return bitmap.ConvertToImage();
    };
    const auto show_from = [&](int measure) {
        canvas->navigator().set_first_measure(measure);
        canvas->navigator().set_cursor(song->m_time_sig_list.measure_to_clocks(measure) + 240, false);
    };
    for (const int measure : {0, 61}) {
        SCOPED_TRACE(measure);
        show_from(measure);
        const wxString path = wxString(VORBEL_TEST_DATA "/gui/measures_sheet_") << measure << ".png";
        const wxImage first = picture();
        if (std::getenv("VORBEL_WRITE_REFERENCE")) {
            ASSERT_TRUE(first.SaveFile(path, wxBITMAP_TYPE_PNG));
        }
        const wxImage reference(path, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(reference.IsOk());
        const auto same = [&](const wxImage& image) {
            return image.GetSize() == reference.GetSize() &&
                   std::memcmp(image.GetData(), reference.GetData(), std::size_t(size.x) * size.y * 3) == 0;
        };
        EXPECT_TRUE(same(first));
        // Painted again, and after Page Down and back.
        EXPECT_TRUE(same(picture()));
        canvas->navigator().key(CMeasuresNavigator::KEY_PAGE_DOWN, false, false);
        EXPECT_FALSE(same(picture()));
        show_from(measure);
        EXPECT_TRUE(same(picture()));
    }
    canvas->detach();
    frame->Destroy();
}

// The sheet draws its texts through layouts it keeps from paint to paint; they give the
// picture the toolkit's own text drawing gives, at whatever font scale the desktop has
// (the test runs again with a larger one), the first time and from the cache.
TEST(MeasuresPicture, KeptTextLayoutsDrawWhatTheToolkitDraws) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Texts");
    frame->Show();
    const wxFont fonts[] = {make_point_font("Arial", 100), make_pixel_font("Verdana", 13),
                            make_point_font("MS Sans Serif", 140)};
    std::vector<MEASURE_DRAW> ops;
    const char* texts[] = {"C", "F#m7b5", "Bbmaj9(#11)/D", "Part 12", "No matching style", "251"};
    for (int i = 0; i < 18; ++i) {
        MEASURE_DRAW d;
        d.op = MEASURE_DRAW::TEXT;
        d.font = &fonts[i % 3];
        d.text = texts[i % 6];
        const int width = i % 4 == 3 ? 14 : 120;   // some clipped
        d.rect = RECT{10 + (i % 3) * 130, 8 + (i / 3) * 26, 10 + (i % 3) * 130 + width, 8 + (i / 3) * 26 + 22};
        d.color = RGB(20 * i, 40, 200 - 8 * i);
        d.opaque = i % 2 == 1;
        d.fill = RGB(250, 240, 180);
        ops.push_back(d);
    }
    const wxSize size(420, 170);
    MeasureTextCache cache;
    cache.take_resolution(*frame);
    const auto picture = [&](MeasureTextCache* texts) {
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            draw_measure_ops(dc, ops, texts);
        }
        return bitmap.ConvertToImage();
    };
    const wxImage toolkit = picture(nullptr);
    const auto same = [&](const wxImage& image) {
        return std::memcmp(image.GetData(), toolkit.GetData(), std::size_t(size.x) * size.y * 3) == 0;
    };
    EXPECT_TRUE(same(picture(&cache)));
    EXPECT_TRUE(same(picture(&cache)));   // from the kept layouts
    frame->Destroy();
}
