#pragma once
// Independent jobs run on several threads at once.
#include <cstddef>
#include <functional>

// Runs job(i) for every i below n on up to `workers` threads, this one among them, and
// returns when all are done. Where no thread can be made, this one does the rest. A job
// must not throw.
void side_by_side(std::size_t n, const std::function<void(std::size_t)>& job, std::size_t workers = 8);
