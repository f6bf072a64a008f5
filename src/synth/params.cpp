// Voice and channel parameter passes with the modulation routes.
#include "synth/params.h"

#include <algorithm>

namespace velmora {

// Maps a route's source number to a value: 0 is velocity, 1 to 7 read controllers[0..6], 8 and 9
// the envelope outputs, 10 and 11 the LFO outputs, and any higher number key tracking.
float modulationSource(uint8_t source, const Voice& voice, const uint8_t* controllers) {
    switch (source) {
        case 0:
            return voice.velocity;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            return static_cast<float>(controllers[source - 1]);
        case 8:
            return voice.ampEnvelope.output;
        case 9:
            return voice.modEnvelope.output;
        case 10:
            return voice.lfo1.output;
        case 11:
            return voice.lfo2.output;
        default:  // key tracking
            // Two units per semitone away from note 48; note 60 gives 24, note 36 gives -24.
            return static_cast<float>((voice.note - 48) * 2);
    }
}

namespace {

// Applies the routes whose destinations lie in [first, first + count) to out,
// which holds the patch bytes first.. as floats.
void applyRoutes(const Patch& patch, const Voice& voice, const uint8_t* controllers, int first,
                 int count, float* out) {
    const int routes = patch.routeCount();
    for (int r = 0; r < routes; ++r) {
        const ModRoute route = patch.route(r);
        const int index = route.destination - first;
        // Routes outside this pass's byte range are skipped, so the voice and channel passes share
        // one route list.
        if (index < 0 || index >= count) continue;
        // Amount 64 adds nothing and 0 subtracts the full source; a source of 100 with amount 96
        // adds 100 * 32 / 64 = 50.
        const float value = modulationSource(route.source, voice, controllers) *
                            (static_cast<float>(route.amount) - 64.0f) / 64.0f;
        // Each route is clamped as it lands, so when a clamp bites, the order of routes to one
        // destination changes the result.
        out[index] = std::clamp(out[index] + value, 0.0f, 128.0f);
    }
}

}  // namespace

void voiceParameterPass(const Patch& patch, const Voice& voice, const uint8_t* controllers,
                        float* out) {
    for (int i = 0; i < voiceparam::kCount; ++i) out[i] = static_cast<float>(patch.byte(i));
    applyRoutes(patch, voice, controllers, 0, voiceparam::kCount, out);
}

void channelParameterPass(const Patch& patch, const Voice& sourceVoice, const uint8_t* controllers,
                          float* out) {
    const int first = channelparam::kFirstByte;
    for (int j = 0; j < channelparam::kCount; ++j) {
        // out[j] holds patch byte first + j, which is why route destinations are offset by first.
        out[j] = static_cast<float>(patch.byte(first + j));
    }
    applyRoutes(patch, sourceVoice, controllers, first, channelparam::kCount, out);
}

}  // namespace velmora
