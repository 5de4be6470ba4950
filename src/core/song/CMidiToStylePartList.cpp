#include "core/song/CMidiToStylePartList.h"

CMidiToStylePartList::~CMidiToStylePartList() { remove_all(); }

CMidiToStylePart* CMidiToStylePartList::add_copy(const CMidiToStylePart& part) {
    m_parts.push_back(std::make_unique<CMidiToStylePart>(part));
    return m_parts.back().get();
}

// First element first, as the parts were handed out in that order.
void CMidiToStylePartList::remove_all() {
    while (!m_parts.empty()) m_parts.erase(m_parts.begin());
}
