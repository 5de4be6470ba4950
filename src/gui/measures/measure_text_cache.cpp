/*
 * Keeps one entry per font address and text, holding the measured extent and a Pango layout, each
 * filled in when first needed. extent and draw fill different halves of the same entry, so either
 * may come first. A new resolution or a full map drops all entries at once.
 */
#include "gui/measures/measure_text_cache.h"

#include "gui/measures/measure_drawing.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/window.h>

MeasureTextCache::Entry& MeasureTextCache::entry(const void* font, const std::string& text) {
    Key key{font, text};
    if (auto it = m_entries.find(key); it != m_entries.end()) return it->second;
    // Emptying the map ends every reference handed out earlier, so callers must use theirs before
    // asking for another entry.
    if (m_entries.size() >= LIMIT) clear();
    return m_entries.emplace(std::move(key), Entry{}).first->second;
}

SIZE32 MeasureTextCache::extent(wxDC& dc, const void* font, const std::string& text) {
    if (!font) return text_extent(dc, font, text);
    Entry& e = entry(font, text);
    if (!e.measured) {
        e.size = text_extent(dc, font, text);
        e.measured = true;
    }
    return e.size;
}

// What wxWidgets' cairo context does for a text, less the layout it makes and shapes
// anew for every call.
void MeasureTextCache::draw(wxDC& dc, const wxFont& font, const std::string& text, int x, int y, COLORREF colour) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()
                   ? static_cast<cairo_t*>(gc->GetNativeContext())
                   : nullptr;
    if (!cr || !font.GetNativeFontInfo()) {
        dc.SetFont(font);
        draw_text_at(dc, wxString::FromUTF8(text), x, y, colour);
        return;
    }
    Entry& e = entry(&font, text);
    if (!e.layout) {
        e.layout = pango_cairo_create_layout(cr);
        // Changing the context doesn't reach a layout already made from it, hence the call to
        // pango_layout_context_changed.
        if (m_resolution > 0) {
            pango_cairo_context_set_resolution(pango_layout_get_context(e.layout), m_resolution);
            pango_layout_context_changed(e.layout);
        }
        pango_layout_set_font_description(e.layout, font.GetNativeFontInfo()->description);
        pango_layout_set_text(e.layout, text.data(), static_cast<int>(text.size()));
        font.GTKSetPangoAttrs(e.layout);
    } else {
        pango_cairo_update_layout(cr, e.layout);   // lays out again only if the context differs
    }
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, e.layout);
}

void MeasureTextCache::take_resolution(wxWindow& window) {
    const double dpi = pango_cairo_context_get_resolution(window.GTKGetPangoDefaultContext());
    // A context without a resolution of its own reports a negative number, which draw then leaves
    // unset.
    if (dpi == m_resolution) return;
    m_resolution = dpi;
    clear();
}

void MeasureTextCache::clear() {
    // Each entry owns the one reference from pango_cairo_create_layout, so it is given back before
    // the entries go.
    for (auto& [key, e] : m_entries)
        if (e.layout) g_object_unref(e.layout);
    m_entries.clear();
}
