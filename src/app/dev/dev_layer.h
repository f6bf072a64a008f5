// The authoring mode (--dev) as a layer over the live show: the show's stages
// and song come from a source tree and are rebuilt when their files change,
// and a transport (pause, seek, loop) takes the place of the plain show clock.
// The live show calls it at four points of its own start-up and frame loop.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/options.h"
#include "app/dev/stage_files.h"
#include "app/dev/transport.h"
#include "app/dev/transport_music.h"
#include "platform/file_watch.h"
#include "platform/key_queue.h"
#include "render/build_error.h"
#include "render/scene_sequence.h"
#include "render/show.h"

namespace velmora {

class Music;
class Window;

class DevLayer {
public:
    // How often the files are looked at.
    static constexpr int64_t kPollNs = 250'000'000;
    // How often the title is rewritten.
    static constexpr int64_t kTitleNs = 250'000'000;

    // The source tree options.devDir names (empty: the tree this program was
    // built from) and its song (or --song). Null, with the reason in *error,
    // when the tree or the song cannot be used.
    static std::unique_ptr<DevLayer> open(const Options& options, std::string* error);

    // The song image to start with; it stays valid until the song is reloaded.
    const std::vector<uint8_t>& song() const { return song_; }
    // The stages for the first build, read from the tree; a stage file that
    // cannot be read throws BuildError.
    dudarud::StageSource stageSource();
    // A failed first build's message with the driver's source numbers turned
    // into file names.
    std::string describe(const dudarud::BuildError& error) const;
    // The show time of the frame being drawn: the sequence's clock.
    dudarud::SceneSequence::ClockFunction showClock() {
        return [this] { return frameShowNs_; };
    }

    // After the build: show time 0 is now; keys come from the window.
    void start(Window& window, dudarud::SceneSequence& sequence, Music& music);

    // After each pump: transport keys, reloads (a few times a second), title.
    void afterPump();
    // Before each frame is drawn: fixes the frame's show time and hands the
    // transport's moves to the music.
    void beforeDraw();
    // After each drawn frame: the note tables advance to the frame's time.
    void afterDraw();

    // Whether the next frame must be drawn: always while playing; paused, only
    // after something changed (a key, an edit, a reload, the window exposed or
    // resized). Taking it clears the change.
    bool takeFrameWanted();
    bool frameWanted() const;
    bool paused() const { return transport_->paused(); }
    // How long a paused show with nothing to draw may sleep before the files
    // are looked at again.
    int32_t idleWaitMs() const;

private:
    DevLayer() = default;

    void reloadChangedFiles();
    void rebuildPasses(const std::vector<std::string>& changed);
    void reloadSong();
    // Loads a stage file and remembers the files it is made of.
    std::optional<StageText> loadStage(const std::string& file, std::string* error);
    void watchStageFiles();
    void report(const std::string& line) const;
    void updateTitle(int64_t nowNs);

    std::string treeDir_;
    int64_t syncDelayMs_ = 0;  // --av-offset: the tables behind the show time
    std::string songPath_;
    Options songOptions_;  // --song (the tree's song by default) and --patches
    std::vector<uint8_t> song_;
    // Images replaced by a reload, kept while the feeder may still play them.
    std::vector<std::vector<uint8_t>> replacedSongs_;
    std::unique_ptr<StageFiles> stageFiles_;
    std::map<std::string, std::vector<std::string>> stageParts_;  // stage file -> its files
    FileWatch watch_;

    Window* window_ = nullptr;
    dudarud::SceneSequence* sequence_ = nullptr;
    Music* music_ = nullptr;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<TransportMusic> transportMusic_;
    std::vector<KeyPress> presses_;

    int64_t frameShowNs_ = 0;
    int64_t nextPollNs_ = 0;
    int64_t nextTitleNs_ = 0;
    int64_t framesSinceTitle_ = 0;
    int64_t lastTitleNs_ = 0;
    double fps_ = 0.0;
    std::map<std::string, std::string> passProblems_;  // pass -> its latest build error
    std::string songProblem_;
    int64_t rebuiltSeenNs_ = 0;  // when the change to files rebuilt since the last frame was seen
    bool changed_ = true;        // something to draw even while paused
    int64_t changeSeenNs_ = 0;   // when the latest change to the files was seen
    std::string title_;          // the title last set
};

// The channels' note tables in one line, for the reload log:
// "channel 4: notes 36-37, 812 events; channel 11: ...".
std::string describeTables(const Music& music);

}  // namespace velmora
