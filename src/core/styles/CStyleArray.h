#pragma once
// The variable-length arrays of the style records. A stored style record holds each
// array as a count, a pointer to the first element and the pointer of the allocated
// block; here one object owns the block, so copying a record copies its whole subtree
// and destroying it frees it. The count keeps its stored width and its limit.
#include "core/base/error_codes.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

template <class T, std::size_t Limit, class Count = uint16_t>
class CStyleArray {
    static_assert(Limit <= static_cast<std::size_t>(static_cast<Count>(~Count{})),
                  "the limit must fit the stored count");

public:
    using value_type = T;
    static constexpr std::size_t limit = Limit;

    Count count() const { return static_cast<Count>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    // Null for an empty array, as the stored form has it.
    T* data() { return m_items.empty() ? nullptr : m_items.data(); }
    const T* data() const { return m_items.empty() ? nullptr : m_items.data(); }
    T& operator[](std::size_t i) { return m_items[i]; }
    const T& operator[](std::size_t i) const { return m_items[i]; }
    T* begin() { return m_items.data(); }
    T* end() { return m_items.data() + m_items.size(); }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_items.size(); }
    T& back() { return m_items.back(); }

    // Appends n zero-filled elements (the last n of the array afterwards). Returns 0;
    // `limit_error` when the new count would pass the limit; ERR_OUT_OF_MEMORY when the
    // block cannot be had. On failure the array is exactly as it was.
    int append(std::size_t n, int limit_error) {
        if (n > Limit || m_items.size() > Limit - n) return limit_error;
        try {
            m_items.resize(m_items.size() + n);
        } catch (const std::bad_alloc&) {
            return ERR_OUT_OF_MEMORY;
        }
        return ERR_NO_ERROR;
    }

    // Inserts a copy of `item` before index (index == count appends). Same results as append.
    int insert(std::size_t index, T item, int limit_error) {
        if (m_items.size() >= Limit) return limit_error;
        if (index > m_items.size()) index = m_items.size();
        try {
            m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        } catch (const std::bad_alloc&) {
            return ERR_OUT_OF_MEMORY;
        }
        return ERR_NO_ERROR;
    }

    // Removes the element at index; an index not below the count does nothing.
    void erase(std::size_t index) {
        if (index < m_items.size()) m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Frees the block: count 0, null pointer.
    void clear() {
        std::vector<T>().swap(m_items);
    }

private:
    std::vector<T> m_items;
};
