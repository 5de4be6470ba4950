#pragma once
// Base of arrays of fixed-size elements that grow in steps of grow_by elements.
// A derived array supplies allocation, freeing, copying and element addressing.
#include <cstddef>

class CGrowArray {
public:
    CGrowArray() = default;
    virtual ~CGrowArray() = default;
    CGrowArray(const CGrowArray&) = delete;
    CGrowArray& operator=(const CGrowArray&) = delete;

    // Pointer to a new last element, growing by grow_by when full.
    void* add();
    // Frees the buffer and forgets it; derived destructors call it.
    void free_all();
    // Forgets the elements, keeping the buffer.
    void clear() { count = 0; }

    int grow_by = 100;
    int count = 0;
    int capacity = 0;
    void* data = nullptr;

protected:
    virtual void* allocate(int n) = 0;
    virtual void free_buffer() = 0;
    virtual int copy(void* dst, const void* src, int n) = 0;
    virtual void* element(int index) = 0;
};

// A CGrowArray of T, constructed and assigned as T.
template <class T>
class CTypedGrowArray : public CGrowArray {
public:
    ~CTypedGrowArray() override { free_all(); }
    T* add_element() { return static_cast<T*>(add()); }
    T& operator[](int i) { return static_cast<T*>(data)[i]; }
    const T& operator[](int i) const { return static_cast<const T*>(data)[i]; }

protected:
    void* allocate(int n) override { return new T[static_cast<std::size_t>(n)]; }
    void free_buffer() override { delete[] static_cast<T*>(data); }
    int copy(void* dst, const void* src, int n) override {
        for (int i = 0; i < n; ++i) static_cast<T*>(dst)[i] = static_cast<const T*>(src)[i];
        return n;
    }
    void* element(int index) override { return data ? static_cast<T*>(data) + index : nullptr; }
};
