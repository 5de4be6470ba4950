#pragma once
// Typed pointer array that (by default) owns its elements: removing an element
// destroys it, and so does the destructor. Each element type chooses how it is
// destroyed through Destroy (plain delete unless given).
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <class T, class Destroy = std::default_delete<T>>
class COwningPtrArray {
public:
    COwningPtrArray() = default;
    virtual ~COwningPtrArray() { remove_all(); }
    COwningPtrArray(const COwningPtrArray&) = delete;
    COwningPtrArray& operator=(const COwningPtrArray&) = delete;

    // Stores a positive grow_by first; returns the index of the new element.
    int add(T* element, int grow_by = 0) {
        if (grow_by > 0) m_grow_by = grow_by;
        m_array.push_back(element);
        return static_cast<int>(m_array.size()) - 1;
    }
    int get_size() const { return static_cast<int>(m_array.size()); }
    int get_upper_bound() const { return get_size() - 1; }
    // Shrinking an owning array destroys the elements cut off, so none leaks.
    void set_size(int n, int grow_by = -1) {
        if (grow_by > 0) m_grow_by = grow_by;
        if (n < 0) n = 0;
        if (static_cast<std::size_t>(n) < m_array.size()) remove_at(n, get_size() - n);
        m_array.resize(static_cast<std::size_t>(n), nullptr);
    }
    void insert_at(int index, T* element) {
        if (index < 0) index = 0;
        if (static_cast<std::size_t>(index) > m_array.size()) m_array.resize(static_cast<std::size_t>(index), nullptr);
        m_array.insert(m_array.begin() + index, element);
    }
    T* get_at(int index) const { return m_array[static_cast<std::size_t>(index)]; }
    void set_at(int index, T* element) { m_array[static_cast<std::size_t>(index)] = element; }
    T* operator[](int index) const { return get_at(index); }
    virtual void remove_at(int start, int count = 1) {
        if (start < 0 || count <= 0 || static_cast<std::size_t>(start) >= m_array.size()) return;
        const std::size_t end = std::min(m_array.size(), static_cast<std::size_t>(start) + static_cast<std::size_t>(count));
        if (m_owns_elements) {
            for (std::size_t i = static_cast<std::size_t>(start); i < end; ++i) {
                if (m_array[i]) Destroy()(m_array[i]);
                m_array[i] = nullptr;
            }
        }
        m_array.erase(m_array.begin() + start, m_array.begin() + static_cast<std::ptrdiff_t>(end));
    }
    void remove_all() {
        if (!m_array.empty()) remove_at(0, get_size());
    }
    void set_grow_by(int n) { m_grow_by = n; }
    int grow_by() const { return m_grow_by; }
    bool owns_elements() const { return m_owns_elements != 0; }
    void set_owns_elements(bool owns) { m_owns_elements = owns ? 1 : 0; }

    auto begin() const { return m_array.begin(); }
    auto end() const { return m_array.end(); }

protected:
    int m_grow_by = -1;       // -1 keeps the inner array's own step
    int m_owns_elements = 1;
    std::vector<T*> m_array;
};
