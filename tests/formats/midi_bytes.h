// Standard MIDI Files built byte by byte for the tests, so that a fault of our
// writer cannot hide the same fault in our reader.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace velmora::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes bigEndian(uint32_t value, int bytes) {
    Bytes out;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

inline Bytes chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    const Bytes length = bigEndian(static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), length.begin(), length.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes header(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes body = bigEndian(format, 2);
    for (const uint16_t v : {tracks, division}) {
        const Bytes b = bigEndian(v, 2);
        body.insert(body.end(), b.begin(), b.end());
    }
    return chunk("MThd", body);
}

// Track body bytes, ended by the End of Track (delta 0).
inline Bytes track(Bytes events) {
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    return chunk("MTrk", events);
}

// A file of the given chunks after a header announcing `tracks` tracks.
inline Bytes smf(uint16_t format, uint16_t tracks, uint16_t division,
                 std::initializer_list<Bytes> chunks) {
    Bytes out = header(format, tracks, division);
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace velmora::testing
