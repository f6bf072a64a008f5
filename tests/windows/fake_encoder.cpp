// A stand-in for ffmpeg.exe in the --video check under Wine, where no Windows
// ffmpeg is at hand: it takes ffmpeg's command line as --video gives it, reads
// both inputs to their end the way ffmpeg opens them (standard input for
// "pipe:0", the named pipe by its name for the other), and writes to the output
// named last: "video BYTES audio BYTES" and a checksum of each stream.
#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Stream {
    uint64_t bytes = 0;
    uint64_t sum = 0;  // a position-weighted sum, so reordered bytes show
};

bool drain(std::FILE* in, Stream& stream) {
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        for (size_t i = 0; i < got; ++i) stream.sum += (stream.bytes + i + 1) * buffer[i];
        stream.bytes += got;
        if (got < buffer.size()) return std::ferror(in) == 0;
    }
}

std::string withoutFilePrefix(const std::string& url) {
    return url.rfind("file:", 0) == 0 ? url.substr(5) : url;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-i") == 0) inputs.push_back(argv[i + 1]);
    }
    if (inputs.size() != 2 || inputs[0] != "pipe:0" || argc < 2) {
        std::fprintf(stderr, "fake encoder: unexpected inputs\n");
        return 3;
    }
    // The order ffmpeg reads in does not matter to the program feeding it: the
    // audio pipe is read first here, the pictures waiting in theirs meanwhile.
    Stream audio;
    std::FILE* audioIn = std::fopen(withoutFilePrefix(inputs[1]).c_str(), "rb");
    if (audioIn == nullptr || !drain(audioIn, audio)) {
        std::fprintf(stderr, "fake encoder: cannot read %s\n", inputs[1].c_str());
        return 4;
    }
    std::fclose(audioIn);
    Stream video;
    _setmode(_fileno(stdin), _O_BINARY);
    if (!drain(stdin, video)) return 5;
    std::FILE* out = std::fopen(withoutFilePrefix(argv[argc - 1]).c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "fake encoder: cannot write %s\n", argv[argc - 1]);
        return 6;
    }
    std::fprintf(
        out, "video %llu %llu audio %llu %llu\n", static_cast<unsigned long long>(video.bytes),
        static_cast<unsigned long long>(video.sum), static_cast<unsigned long long>(audio.bytes),
        static_cast<unsigned long long>(audio.sum));
    return std::fclose(out) == 0 ? 0 : 7;
}
