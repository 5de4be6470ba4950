/*
 * Recovers a hint number or payload from a plain wxObject pointer by a checked cast.
 */
#include "gui/document/CHintObject.h"

wxIMPLEMENT_DYNAMIC_CLASS(CHintObject, wxObject);

int CHintObject::number_of(const wxObject* object) {
    const DOCUMENT_HINT* h = payload_of(object);
    return h ? h->hint : HINT_NONE;
}

const DOCUMENT_HINT* CHintObject::payload_of(const wxObject* object) {
    const auto* h = wxDynamicCast(object, CHintObject);
    // Points into the hint object, so it's valid only while that object lives.
    return h ? &h->m_hint : nullptr;
}
