/*
 * Redirects drawing for a rectangle to a 24-bit bitmap and copies it to the target when the object
 * is destroyed. The constructor sizes the bitmap in device pixels and gives its memory DC the
 * target's mapping, so the caller's coordinates need no change. If buffering is off or impossible,
 * the memory DC stays null and drawing goes straight to the target. A separate scope guard freezes
 * a window during a batch of changes.
 */
#include "gui/controls/CFlickerFreeDC.h"

#include "core/base/settings_values.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// Only screens and bitmaps are worth buffering; a printer or vector DC keeps its own output.
bool can_buffer(wxDC& dc) { return dynamic_cast<wxWindowDC*>(&dc) || dynamic_cast<wxMemoryDC*>(&dc); }

}  // namespace

CFlickerFreeDC::CFlickerFreeDC(wxDC& target, const wxRect& rect, int flicker_free) : m_target(target), m_rect(rect) {
    const bool wanted = flicker_free == -1 ? g_settings_values.draw_flicker_free != 0 : flicker_free != 0;
    if (!wanted || !can_buffer(target) || rect.IsEmpty()) return;
    // The device pixels the rectangle touches, with a pixel to spare for a scale that
    // does not meet whole pixels.
    const wxPoint a = target.LogicalToDevice(rect.GetTopLeft());
    // This corner lies one past the rectangle, and wxRect built from two points includes both. At
    // scale 1 with zero origins, a 20-pixel span from 10 gives corners 10 and 30, stored as 9 to
    // 30: 22 pixels, one spare at each side.
    const wxPoint b = target.LogicalToDevice(rect.GetTopLeft() + rect.GetSize());
    m_device_rect = wxRect(wxPoint(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1),
                           wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
    m_bitmap.Create(m_device_rect.GetSize(), 24);
    // Without a bitmap m_memory stays null, so dc() hands out the target itself.
    if (!m_bitmap.IsOk()) return;
    m_memory = std::make_unique<wxMemoryDC>(m_bitmap);
    if (auto* memory_target = dynamic_cast<wxMemoryDC*>(&target)) {
        // What lies under the rectangle, so that the edges blend as they would on the target.
        const wxPoint origin = memory_target->GetDeviceOrigin();
        double sx = 1, sy = 1;
        memory_target->GetUserScale(&sx, &sy);
        const wxPoint logical_origin = memory_target->GetLogicalOrigin();
        memory_target->SetDeviceOrigin(0, 0);
        memory_target->SetLogicalOrigin(0, 0);
        memory_target->SetUserScale(1, 1);
        m_memory->Blit(0, 0, m_device_rect.width, m_device_rect.height, memory_target, m_device_rect.x, m_device_rect.y);
        memory_target->SetUserScale(sx, sy);
        memory_target->SetLogicalOrigin(logical_origin.x, logical_origin.y);
        memory_target->SetDeviceOrigin(origin.x, origin.y);
    }
    // The target's own mapping, moved by whole device pixels onto the bitmap.
    m_memory->SetMapMode(target.GetMapMode());
    double sx = 1, sy = 1, lx = 1, ly = 1;
    target.GetUserScale(&sx, &sy);
    target.GetLogicalScale(&lx, &ly);
    m_memory->SetUserScale(sx, sy);
    // Must follow SetMapMode, which sets a logical scale of its own.
    m_memory->SetLogicalScale(lx, ly);
    const wxPoint logical_origin = target.GetLogicalOrigin();
    m_memory->SetLogicalOrigin(logical_origin.x, logical_origin.y);
    const wxPoint device_origin = target.GetDeviceOrigin();
    // With the device rectangle starting at 9, target pixel 10 becomes bitmap pixel 1.
    m_memory->SetDeviceOrigin(device_origin.x - m_device_rect.x, device_origin.y - m_device_rect.y);
    // The clip is in logical units, so it has to come after the mapping is set.
    m_memory->SetClippingRegion(rect);
    if (target.GetFont().IsOk()) m_memory->SetFont(target.GetFont());
    if (target.GetPen().IsOk()) m_memory->SetPen(target.GetPen());
    if (target.GetBrush().IsOk()) m_memory->SetBrush(target.GetBrush());
    m_memory->SetTextForeground(target.GetTextForeground());
    m_memory->SetTextBackground(target.GetTextBackground());
}

CFlickerFreeDC::~CFlickerFreeDC() {
    if (!m_memory) return;
    // The bitmap must leave the memory DC before it can be drawn onto another DC.
    m_memory->SelectObject(wxNullBitmap);
    m_memory.reset();
    // One copy, pixel for pixel, in device units.
    const wxPoint device_origin = m_target.GetDeviceOrigin();
    const wxPoint logical_origin = m_target.GetLogicalOrigin();
    double sx = 1, sy = 1, lx = 1, ly = 1;
    m_target.GetUserScale(&sx, &sy);
    m_target.GetLogicalScale(&lx, &ly);
    // With origins at zero and scales at 1, the stored device position is used as it stands; the
    // caller's mapping is put back afterwards.
    m_target.SetDeviceOrigin(0, 0);
    m_target.SetLogicalOrigin(0, 0);
    m_target.SetUserScale(1, 1);
    m_target.SetLogicalScale(1, 1);
    m_target.DrawBitmap(m_bitmap, m_device_rect.x, m_device_rect.y, false);
    m_target.SetLogicalScale(lx, ly);
    m_target.SetUserScale(sx, sy);
    m_target.SetLogicalOrigin(logical_origin.x, logical_origin.y);
    m_target.SetDeviceOrigin(device_origin.x, device_origin.y);
}

CRedrawLock::CRedrawLock(wxWindow* window) : m_window(window) {
    wxBeginBusyCursor();
    if (m_window) m_window->Freeze();
}

CRedrawLock::~CRedrawLock() {
    if (m_window) {
        if (m_window->IsFrozen()) m_window->Thaw();
        // Freezes are counted: an inner lock's thaw leaves the window frozen, so only the
        // outermost lock refreshes it.
        if (!m_window->IsFrozen()) m_window->Refresh();
    }
    wxEndBusyCursor();
}
