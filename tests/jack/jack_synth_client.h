#pragma once
// Another program's synthesizer for the JACK tests: a JACK client with one input port
// ("<client>:in") keeping every message that reaches it.
#include "common/slowness.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class JackSynthClient {
public:
    explicit JackSynthClient(const std::string& client) : m_in(RtMidi::UNIX_JACK, client) {
        m_in.ignoreTypes(false, false, false);
        m_in.setCallback(&JackSynthClient::input, this);
        m_in.openVirtualPort("in");
    }
    // Whether the message arrived within five seconds of an idle machine (among others:
    // opening an output sends resets too).
    bool wait_for(const std::vector<unsigned char>& message) {
        return test::wait_until([&] {
            std::lock_guard guard(m_lock);
            return std::find(m_items.begin(), m_items.end(), message) != m_items.end();
        }, 5000);
    }

private:
    static void input(double, std::vector<unsigned char>* message, void* user) {
        auto* self = static_cast<JackSynthClient*>(user);
        std::lock_guard guard(self->m_lock);
        self->m_items.push_back(*message);
    }
    RtMidiIn m_in;
    std::mutex m_lock;
    std::vector<std::vector<unsigned char>> m_items;
};
