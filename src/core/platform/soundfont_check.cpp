// The structure check of a SoundFont file (SF2, and SF3 with compressed samples) before
// libfluidsynth loads it: a damaged file is refused with a reason instead of failing
// on the loading thread, where no one hears of it, or being read past its data.
// Nothing the file says is trusted: every size is checked against what holds it.
#include "core/platform/soundfont_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace plat::detail {

namespace {

// The preset data of the largest SoundFonts is a few megabytes; more is no SoundFont.
constexpr uint64_t MAX_PRESET_DATA = 64u << 20;

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool read_at(FILE* f, uint64_t at, void* into, size_t n) {
    return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(into, 1, n, f) == n;
}

struct Chunk {
    char id[5] = {};
    uint64_t data = 0;   // offset of the chunk's data in the file
    uint64_t size = 0;
    char list_type[5] = {};   // for a "LIST" chunk
};

// The chunks of the span [from, to), each inside it; false with *fault set when one is not.
bool list_chunks(FILE* f, uint64_t from, uint64_t to, std::vector<Chunk>& chunks, std::string* fault) {
    uint64_t at = from;
    while (at + 8 <= to) {
        unsigned char head[8];
        if (!read_at(f, at, head, sizeof head)) {
            *fault = "file is cut off";
            return false;
        }
        Chunk c;
        std::memcpy(c.id, head, 4);
        c.data = at + 8;
        c.size = le32(head + 4);
        if (c.data + c.size > to) {
            *fault = std::string("the chunk \"") + c.id + "\" runs past its end";
            return false;
        }
        if (std::strcmp(c.id, "LIST") == 0) {
            if (c.size < 4 || !read_at(f, c.data, c.list_type, 4)) {
                *fault = "a LIST chunk has no type";
                return false;
            }
        }
        chunks.push_back(c);
        at = c.data + c.size + (c.size & 1);   // chunks start on even offsets
    }
    return true;
}

const Chunk* find(const std::vector<Chunk>& chunks, const char* id, const char* list_type = nullptr) {
    for (const Chunk& c : chunks)
        if (std::strcmp(c.id, id) == 0 && (!list_type || std::strcmp(c.list_type, list_type) == 0)) return &c;
    return nullptr;
}

// One record table of the preset data: its bytes and its record count.
struct Table {
    std::vector<unsigned char> bytes;
    size_t record = 1;
    size_t count() const { return bytes.size() / record; }
    const unsigned char* at(size_t i) const { return bytes.data() + i * record; }
};

// The record tables of "pdta" in the order a SoundFont has them, with their record sizes.
struct TableSpec {
    const char* id;
    size_t record;
    size_t min_count;   // the terminal record, and one real one for the header tables
};
constexpr TableSpec TABLES[] = {{"phdr", 38, 2}, {"pbag", 4, 1}, {"pmod", 10, 1}, {"pgen", 4, 1}, {"inst", 22, 2},
                                {"ibag", 4, 1},  {"imod", 10, 1}, {"igen", 4, 1}, {"shdr", 46, 2}};
enum { PHDR, PBAG, PMOD, PGEN, INST, IBAG, IMOD, IGEN, SHDR, TABLE_COUNT };

constexpr uint16_t GEN_INSTRUMENT = 41;
constexpr uint16_t GEN_SAMPLE_ID = 53;
constexpr uint16_t SAMPLE_ROM = 0x8000;
constexpr uint16_t SAMPLE_COMPRESSED = 0x10;

// Each header's bag index, at `offset` of its record, rises and stays within the bags.
bool bag_indexes_hold(const Table& headers, size_t offset, const Table& bags) {
    uint16_t last = 0;
    for (size_t i = 0; i < headers.count(); ++i) {
        const uint16_t bag = le16(headers.at(i) + offset);
        if (bag < last || bag >= bags.count()) return false;
        last = bag;
    }
    return true;
}

// Each bag's generator and modulator indexes rise and stay within their tables.
bool zone_indexes_hold(const Table& bags, const Table& gens, const Table& mods) {
    uint16_t last_gen = 0, last_mod = 0;
    for (size_t i = 0; i < bags.count(); ++i) {
        const uint16_t gen = le16(bags.at(i)), mod = le16(bags.at(i) + 2);
        if (gen < last_gen || mod < last_mod || gen >= gens.count() || mod >= mods.count()) return false;
        last_gen = gen;
        last_mod = mod;
    }
    return true;
}

// A generator of the kind names a record of the target table (its terminal record not counted).
bool references_hold(const Table& gens, uint16_t kind, const Table& targets) {
    for (size_t i = 0; i < gens.count(); ++i)
        if (le16(gens.at(i)) == kind && le16(gens.at(i) + 2) + 1u >= targets.count()) return false;
    return true;
}

// Every sample lies within the sample data: positions count 16-bit points, or bytes of
// compressed data in an SF3 file.
bool samples_hold(const Table& samples, uint64_t sample_bytes) {
    for (size_t i = 0; i + 1 < samples.count(); ++i) {
        const unsigned char* s = samples.at(i);
        const uint32_t start = le32(s + 20), end = le32(s + 24);
        const uint16_t type = le16(s + 44);
        if (type & SAMPLE_ROM) continue;
        const uint64_t limit = (type & SAMPLE_COMPRESSED) ? sample_bytes : sample_bytes / 2;
        if (start > end || end > limit) return false;
    }
    return true;
}

std::string check_preset_data(FILE* f, const Chunk& pdta, uint64_t sample_bytes) {
    if (pdta.size - 4 > MAX_PRESET_DATA) return "the preset data is too large";
    std::vector<Chunk> chunks;
    std::string fault;
    if (!list_chunks(f, pdta.data + 4, pdta.data + pdta.size, chunks, &fault)) return fault;
    Table tables[TABLE_COUNT];
    for (int t = 0; t < TABLE_COUNT; ++t) {
        const TableSpec& spec = TABLES[t];
        const Chunk* c = find(chunks, spec.id);
        if (!c) return std::string("the table \"") + spec.id + "\" is missing";
        if (c->size % spec.record != 0 || c->size / spec.record < spec.min_count)
            return std::string("the table \"") + spec.id + "\" is damaged";
        tables[t].record = spec.record;
        tables[t].bytes.resize(c->size);
        if (!read_at(f, c->data, tables[t].bytes.data(), c->size)) return "file is cut off";
    }
    if (!bag_indexes_hold(tables[PHDR], 24, tables[PBAG]) || !zone_indexes_hold(tables[PBAG], tables[PGEN], tables[PMOD]))
        return "the presets are damaged";
    if (!bag_indexes_hold(tables[INST], 20, tables[IBAG]) || !zone_indexes_hold(tables[IBAG], tables[IGEN], tables[IMOD]))
        return "the instruments are damaged";
    if (!references_hold(tables[PGEN], GEN_INSTRUMENT, tables[INST])) return "a preset names a missing instrument";
    if (!references_hold(tables[IGEN], GEN_SAMPLE_ID, tables[SHDR])) return "an instrument names a missing sample";
    if (!samples_hold(tables[SHDR], sample_bytes)) return "a sample lies outside the sample data";
    return {};
}

}  // namespace

std::string soundfont_structure_fault(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return "cannot be read";
    unsigned char head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, f.get());
    if (got != sizeof head || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
        return "not a SoundFont";
    if (fseeko(f.get(), 0, SEEK_END) != 0) return "cannot be read";
    const off_t file_size = ftello(f.get());
    const uint64_t riff_end = 8 + static_cast<uint64_t>(le32(head + 4));
    if (file_size < 0 || riff_end > static_cast<uint64_t>(file_size)) return "file is cut off";

    std::vector<Chunk> top;
    std::string fault;
    if (!list_chunks(f.get(), 12, riff_end, top, &fault)) return fault;
    const Chunk* info = find(top, "LIST", "INFO");
    const Chunk* sdta = find(top, "LIST", "sdta");
    const Chunk* pdta = find(top, "LIST", "pdta");
    if (!info || !sdta || !pdta) return "a part of the SoundFont is missing";

    std::vector<Chunk> info_chunks;
    if (!list_chunks(f.get(), info->data + 4, info->data + info->size, info_chunks, &fault)) return fault;
    const Chunk* version = find(info_chunks, "ifil");
    unsigned char v[4];
    if (!version || version->size != 4 || !read_at(f.get(), version->data, v, 4)) return "the version is missing";
    if (le16(v) != 2 && le16(v) != 3) return "version " + std::to_string(le16(v)) + " is not one the synthesizer reads";

    std::vector<Chunk> sample_chunks;
    if (!list_chunks(f.get(), sdta->data + 4, sdta->data + sdta->size, sample_chunks, &fault)) return fault;
    const Chunk* smpl = find(sample_chunks, "smpl");
    return check_preset_data(f.get(), *pdta, smpl ? smpl->size : 0);
}

}  // namespace plat::detail
