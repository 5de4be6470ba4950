#pragma once
// Builds one riff from a clock range of a recorded track: copies the events to
// clock 0, prepares them (drum notes get one fixed length) and compiles them with
// a riff compiler setup file (the program's default setup when the file is missing).
// The caller copies m_events and m_riff's clocks, compiler setup and compiled flag
// into the song's riff.
#include "core/model/CEventList.h"
#include "core/styles/style_records.h"

#include <cstdint>
#include <string>

class CRiffBuilder {
public:
    CRiffBuilder();
    virtual ~CRiffBuilder();
    CRiffBuilder(const CRiffBuilder&) = delete;
    CRiffBuilder& operator=(const CRiffBuilder&) = delete;

    void reset();
    void init_default_riff();

    void CreateDrumRiff() { create_riff(true); }
    void CreateInstrumentRiff() { create_riff(false); }

    CEventList* m_source_events = nullptr;   // not owned
    uint32_t m_from = 0;
    uint32_t m_thru = 0;                      // exclusive
    RIFF m_target_riff{};                     // only its reference root and chord type are read
    std::string m_compiler_setup_path;
    // Set when the setup file was missing and the program's default setup compiled the riff.
    bool m_used_default_setup = false;
    RIFF m_riff{};
    CEventList m_events{true, EVENT_ALLOC_ARRAY};

private:
    void create_riff(bool drum);
};
