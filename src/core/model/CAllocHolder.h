#pragma once
// Keeps the results of an allocation around a guarded section: the block as
// allocated and the block as handed over. It frees nothing itself.
#include <cstdlib>

class CAllocHolder {
public:
    virtual ~CAllocHolder() = default;
    void* m_allocated = nullptr;
    void* m_handed = nullptr;
};

// Frees a block of the runtime allocator and nulls the pointer; returns its argument.
template <class T>
T** safe_free(T** pointer) {
    if (pointer && *pointer) {
        std::free(const_cast<void*>(static_cast<const void*>(*pointer)));
        *pointer = nullptr;
    }
    return pointer;
}
