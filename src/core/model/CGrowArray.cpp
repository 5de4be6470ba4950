/*
 * Grows and releases the buffer through virtual hooks, leaving element types to the derived class.
 */
#include "core/model/CGrowArray.h"

void* CGrowArray::add() {
    if (count >= capacity) {
        const int step = grow_by > 0 ? grow_by : 1;
        void* fresh = allocate(capacity + step);
        if (data) copy(fresh, data, capacity);
        capacity += step;
        // Must precede the reassignment: free_buffer() releases whatever data points to, still the
        // old buffer.
        free_buffer();
        data = fresh;
    }
    return element(count++);
}

void CGrowArray::free_all() {
    if (data) free_buffer();
    count = 0;
    capacity = 0;
    data = nullptr;
}
