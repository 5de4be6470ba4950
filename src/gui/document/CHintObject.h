#pragma once
// The hint object passed to wxDocument::UpdateAllViews: carries the hint number
// and its payload. A null hint object is the initial update (hint 0).
#include "core/document/document_hints.h"

#include <wx/object.h>

class CHintObject : public wxObject {
public:
    CHintObject() = default;
    explicit CHintObject(DOCUMENT_HINT hint) : m_hint(std::move(hint)) {}
    explicit CHintObject(int hint) { m_hint.hint = hint; }

    const DOCUMENT_HINT& hint() const { return m_hint; }
    DOCUMENT_HINT& hint() { return m_hint; }

    // The hint number of what OnUpdate received (0 for a null object or a foreign one).
    static int number_of(const wxObject* object);
    // The payload of what OnUpdate received; null for a null object or a foreign one.
    static const DOCUMENT_HINT* payload_of(const wxObject* object);

private:
    DOCUMENT_HINT m_hint;
    wxDECLARE_DYNAMIC_CLASS(CHintObject);
};
