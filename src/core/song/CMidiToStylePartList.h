#pragma once
// The owning list of MIDI To Style parts, one per source track in track order.
#include "core/song/CMidiToStylePart.h"

#include <memory>
#include <vector>

class CMidiToStylePartList {
public:
    CMidiToStylePartList() = default;
    virtual ~CMidiToStylePartList();
    CMidiToStylePartList(const CMidiToStylePartList&) = delete;
    CMidiToStylePartList& operator=(const CMidiToStylePartList&) = delete;

    CMidiToStylePart* add_copy(const CMidiToStylePart& part);
    int count() const { return static_cast<int>(m_parts.size()); }
    CMidiToStylePart* get_at(int index) const { return m_parts[static_cast<size_t>(index)].get(); }
    CMidiToStylePart* operator[](int index) const { return get_at(index); }
    void remove_all();

private:
    std::vector<std::unique_ptr<CMidiToStylePart>> m_parts;
};
