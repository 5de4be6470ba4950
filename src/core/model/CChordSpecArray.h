#pragma once
// The owning list of candidate chords of the chord recognizer.
#include "core/model/COwningPtrArray.h"
#include "core/model/chord_types.h"

class CChordSpecArray : public COwningPtrArray<CHORD_SPEC> {
public:
    // Whether any element equals (type, root, bass).
    bool contains(uint8_t type, uint8_t root, uint8_t bass) const {
        for (const CHORD_SPEC* spec : m_array)
            if (spec && spec->type == type && spec->root == root && spec->bass == bass) return true;
        return false;
    }
};
