#pragma once
// Off-screen painting for one scope: the caller draws through the object with the
// same logical coordinates it would use on the target, and the finished picture of
// the rectangle reaches the target in one copy when the object goes. Printers and
// other DCs that are not screens or bitmaps are drawn on directly, as is every DC
// when the setting draw_flicker_free (flag -1) or the flag turns it off.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

#include <memory>

class CFlickerFreeDC {
public:
    CFlickerFreeDC(wxDC& target, const wxRect& rect, int flicker_free = -1);
    ~CFlickerFreeDC();
    CFlickerFreeDC(const CFlickerFreeDC&) = delete;
    CFlickerFreeDC& operator=(const CFlickerFreeDC&) = delete;

    wxDC* operator->() { return &dc(); }
    operator wxDC*() { return &dc(); }
    wxDC& dc() { return m_memory ? static_cast<wxDC&>(*m_memory) : m_target; }
    bool off_screen() const { return m_memory != nullptr; }

private:
    wxDC& m_target;
    wxRect m_rect;              // logical, as the caller draws
    wxRect m_device_rect;       // the same on the target's device
    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_memory;
};

// Turns a window's redrawing off and shows the wait cursor while a batch of changes
// rebuilds it; the window is repainted once when the lock goes. Nested locks on one
// window keep it frozen until the outermost goes.
class CRedrawLock {
public:
    explicit CRedrawLock(wxWindow* window);
    virtual ~CRedrawLock();
    CRedrawLock(const CRedrawLock&) = delete;
    CRedrawLock& operator=(const CRedrawLock&) = delete;

private:
    wxWindow* m_window;
};
