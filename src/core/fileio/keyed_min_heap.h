#pragma once
// A four-way min-heap of unique 64-bit keys, each carrying a small value (or none: a key
// that holds its own value keeps the items at one word). Keys come out in no predictable
// order, so a branch per level that picks the smaller child is mispredicted half the time
// and cost more than the comparisons: this heap picks it arithmetically, from four children
// so that the way down is half as long. With unique keys the pops come in one order
// whatever the heap's inner layout, so it answers exactly as any other heap would.
#include <cstddef>
#include <cstdint>
#include <vector>

struct NoValue {};

template <class Value>
class KeyedMinHeap {
public:
    void reserve(std::size_t n) { m_items.reserve(n); }
    void clear() { m_items.clear(); }
    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    uint64_t top_key() const { return m_items.front().key; }
    const Value& top_value() const { return m_items.front().value; }

    void push(uint64_t key, const Value& value) {
        m_items.push_back(Item{key, value});
        sift_up(m_items.size() - 1, Item{key, value});
    }

    void pop() {
        const Item last = m_items.back();
        m_items.pop_back();
        if (!m_items.empty()) settle_from_top(last);
    }

    // Pops the top and pushes (key, value) in one pass.
    void replace_top(uint64_t key, const Value& value) { settle_from_top(Item{key, value}); }

private:
    struct Item {
        uint64_t key;
        [[no_unique_address]] Value value;
    };

    static constexpr std::size_t WAYS = 4;

    void sift_up(std::size_t hole, const Item& item) {
        Item* a = m_items.data();
        while (hole > 0) {
            const std::size_t parent = (hole - 1) / WAYS;
            if (!(item.key < a[parent].key)) break;
            a[hole] = a[parent];
            hole = parent;
        }
        a[hole] = item;
    }

    // The top's place is free: the smallest child moves up level by level to a leaf, then
    // the item rises from there (a short way: it is seldom smaller than what moved up).
    void settle_from_top(const Item& item) {
        Item* a = m_items.data();
        const std::size_t n = m_items.size();
        std::size_t hole = 0;
        std::size_t first = 1;
        while (first + WAYS <= n) {
            const std::size_t left = first + static_cast<std::size_t>(a[first + 1].key < a[first].key);
            const std::size_t right = first + 2 + static_cast<std::size_t>(a[first + 3].key < a[first + 2].key);
            const std::size_t child = a[right].key < a[left].key ? right : left;
            a[hole] = a[child];
            hole = child;
            first = WAYS * hole + 1;
        }
        if (first < n) {   // the last parent with fewer children
            std::size_t child = first;
            for (std::size_t c = first + 1; c < n; ++c)
                if (a[c].key < a[child].key) child = c;
            a[hole] = a[child];
            hole = child;
        }
        sift_up(hole, item);
    }

    std::vector<Item> m_items;
};
