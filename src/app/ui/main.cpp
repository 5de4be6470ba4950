#include <cstdio>

int main() {
    std::puts("VORBEL Rozavediradi: the program has no window yet; the song model and its tests are built.");
    return 0;
}
