// DevLayer: file sources, reloads, transport keys and the authoring title.
#include "app/dev/dev_layer.h"

#include <algorithm>
#include <cstdio>

#include "app/dev/dev_title.h"
#include "app/dev/show_tree.h"
#include "app/dev/transport_keys.h"
#include "app/songs/song_choice.h"
#include "music/music.h"
#include "platform/audio_out.h"
#include "platform/clock.h"
#include "platform/executable_path.h"
#include "platform/file_info.h"
#include "platform/window.h"

namespace velmora {

namespace {

// Carries the authoring mode through its order of calls. open finds and checks the source tree and
// loads the song. stageSource and loadStage serve the first build and record in stageParts_ which
// files each stage is made of. start then builds the transport and begins watching those files,
// and the later calls dereference what it sets. afterPump applies keys, polls the files every
// kPollNs and rebuilds passes or reloads the song from them. beforeDraw and afterDraw bracket each
// frame around frameShowNs_, the time the sequence's clock reads.
double millisecondsSince(int64_t startNs) {
    return static_cast<double>(Clock::now() - startNs) / 1.0e6;
}

// Rounds to the nearest millisecond: 1,499,999 ns gives "1 ms" and 1,500,000 ns gives "2 ms".
std::string millisecondsText(int64_t ns) {
    return std::to_string((ns + 500'000) / 1'000'000) + " ms";
}

}  // namespace

std::unique_ptr<DevLayer> DevLayer::open(const Options& options, std::string* error) {
    std::unique_ptr<DevLayer> layer(new DevLayer);
    // An absent --dev DIR and an empty one both lead to the search next to the executable.
    std::string tree = options.devDir.value_or("");
    if (tree.empty()) {
        std::string looked;
        tree = findShowTree(executableFolder(), &looked);
        if (tree.empty()) {
            *error = "--dev reads the show's source tree, and none was found (looked in " + looked +
                     "); name one: velmora --dev DIR";
            return nullptr;
        }
    } else if (!isShowTree(tree)) {
        *error =
            "--dev " + tree + ": no src/shaders folder there; DIR must be the show's source tree";
        return nullptr;
    }
    layer->treeDir_ = tree;
    layer->syncDelayMs_ = options.avOffsetMs;
    layer->stageFiles_ = std::make_unique<StageFiles>(tree + "/src/shaders");
    // The copy keeps --patches and the defaulted song path, so each reload reads the same file the
    // same way.
    layer->songOptions_ = options;
    layer->songOptions_.songPath = options.songPath.value_or(tree + "/data/velmora.song");
    layer->songPath_ = *layer->songOptions_.songPath;
    // On failure loadSongArgument has filled *error, and the caller gets null with that reason.
    auto song = loadSongArgument(layer->songOptions_, *error);
    if (!song) return nullptr;
    layer->song_ = std::move(*song);
    return layer;
}

std::optional<StageText> DevLayer::loadStage(const std::string& file, std::string* error) {
    std::vector<std::string> tried;
    auto stage = stageFiles_->load(file, error, &tried);
    // A failed stage's files are watched too, the one that failed included:
    // creating a missing include is an edit like any other.
    stageParts_[file] = stage ? stage->files : tried;
    return stage;
}

dudarud::StageSource DevLayer::stageSource() {
    return [this](std::string_view file) {
        std::string error;
        const auto stage = loadStage(std::string(file), &error);
        // Throwing makes the first build fail with a BuildError that names the stage file.
        if (!stage) throw dudarud::BuildError(std::string(file), "stage file", error);
        return stage->text;
    };
}

std::string DevLayer::describe(const dudarud::BuildError& error) const {
    // Finds the pass's row and picks its vertex or fragment file by the stage name; with no row,
    // or a stage never loaded, the plain message is returned.
    for (const dudarud::PassStages& row : dudarud::kShowPasses) {
        if (row.pass != error.passName) continue;
        const std::string file(error.stage == "vertex shader" ? row.vertexFile : row.fragmentFile);
        const auto parts = stageParts_.find(file);
        if (parts == stageParts_.end()) break;
        return "pass \"" + error.passName + "\", " + error.stage + ":\n" +
               nameFilesInLog(error.log, parts->second);
    }
    return error.what();
}

void DevLayer::start(Window& window, dudarud::SceneSequence& sequence, Music& music) {
    window_ = &window;
    sequence_ = &sequence;
    music_ = &music;
    window.keyPresses = &presses_;
    std::vector<int64_t> durations;
    for (const auto& scene : sequence.scenes) durations.push_back(scene.durationMs);
    transport_ = std::make_unique<Transport>(&Clock::now, durations);
    transportMusic_ = std::make_unique<TransportMusic>(*transport_, music, syncDelayMs_);
    // A device that plays to a listener delays what it is given by about one
    // buffer; the dummy and disk drivers report none.
    if (music.audioOpen() && AudioOut::positionIsHeard()) {
        // Turns device frames into milliseconds with integer division: for instance, 2048 frames
        // at 48000 frames a second give 42 ms.
        transportMusic_->setSoundLeadMs(int64_t{AudioOut::latencyFrames()} * 1000 /
                                        Music::kSampleRate);
    }
    // The sequence reads the frame's show time, counted from 0.
    sequence.startTime = 0;
    watchStageFiles();
    watch_.watch(songPath_);
    report("reading " + treeDir_ + " and " + songPath_ + "; " + describeTables(music));
    const int64_t nowNs = Clock::now();
    // nextTitleNs_ at now makes the first afterPump write the title at once.
    nextPollNs_ = nowNs + kPollNs;
    lastTitleNs_ = nowNs;
    nextTitleNs_ = nowNs;
}

void DevLayer::watchStageFiles() {
    for (const auto& [file, parts] : stageParts_) {
        for (const std::string& part : parts) watch_.watch(part);
    }
}

void DevLayer::report(const std::string& line) const {
    std::fprintf(stderr, "velmora: dev: %s\n", line.c_str());
}

void DevLayer::afterPump() {
    for (const KeyPress& press : presses_) applyTransportKey(*transport_, press);
    // pictureChanged is read and then cleared, so one expose or resize asks for one frame.
    if (!presses_.empty() || window_->pictureChanged) changed_ = true;
    window_->pictureChanged = false;
    presses_.clear();
    // A paused show still pumps a few times a second: what a reload or a loop
    // change left to the feeder is freed here once it is done with it.
    music_->collectRetired();
    // Old song images are freed only once no retired player is left that could read them.
    if (music_->liveSound().retiredCount() == 0) replacedSongs_.clear();
    const int64_t nowNs = Clock::now();
    if (nowNs >= nextPollNs_) {
        nextPollNs_ = nowNs + kPollNs;
        reloadChangedFiles();
    }
    if (nowNs >= nextTitleNs_) updateTitle(nowNs);
}

void DevLayer::reloadChangedFiles() {
    const std::vector<std::string> changed = watch_.changed();
    if (changed.empty()) return;
    std::vector<std::string> stageChanges;
    bool songChanged = false;
    for (const std::string& path : changed) {
        // Compared as text, so only the exact path given to the watch counts as the song.
        if (path == songPath_) {
            songChanged = true;
        } else {
            stageChanges.push_back(path);
        }
    }
    changed_ = true;
    // The time to the first frame is counted from here, when the change was
    // seen: a file's own time can be anything (a copy or a move keeps it).
    changeSeenNs_ = Clock::now();
    if (!stageChanges.empty()) rebuildPasses(stageChanges);
    if (songChanged) reloadSong();
    // The title shows the outcome at once, not at its next turn.
    nextTitleNs_ = 0;
}

void DevLayer::rebuildPasses(const std::vector<std::string>& changed) {
    // True when any file the stage was last loaded from is among the changed paths.
    auto uses = [&](std::string_view file) {
        const auto parts = stageParts_.find(std::string(file));
        if (parts == stageParts_.end()) return false;
        return std::any_of(parts->second.begin(), parts->second.end(), [&](const std::string& p) {
            return std::find(changed.begin(), changed.end(), p) != changed.end();
        });
    };
    for (const dudarud::PassStages& row : dudarud::kShowPasses) {
        if (!uses(row.vertexFile) && !uses(row.fragmentFile)) continue;
        const std::string pass(row.pass);
        const int64_t startNs = Clock::now();
        std::string error;
        const auto vertex = loadStage(std::string(row.vertexFile), &error);
        // The fragment is read only when the vertex stage loaded, so error holds the first
        // failure.
        const auto fragment =
            vertex ? loadStage(std::string(row.fragmentFile), &error) : std::nullopt;
        if (!vertex || !fragment) {
            passProblems_[pass] = error;
            report(pass + " keeps its last good program: " + error);
            continue;
        }
        // Every scene that has the pass gets the new program; a failure in one scene leaves the
        // others rebuilt.
        for (const auto& scene : sequence_->scenes) {
            dudarud::Buffer* buffer = scene.findBuffer(pass);
            if (buffer == nullptr) continue;
            try {
                buffer->replaceProgram(vertex->text, fragment->text);
                passProblems_.erase(pass);
                report("rebuilt " + pass + " in " +
                       std::to_string(static_cast<int>(millisecondsSince(startNs))) + " ms");
                // The driver finishes compiling at the first draw: the time
                // to the picture is taken when the next frame is done.
                if (rebuiltSeenNs_ == 0) rebuiltSeenNs_ = changeSeenNs_;
            } catch (const dudarud::BuildError& buildError) {
                std::string log = describe(buildError);
                while (!log.empty() && log.back() == '\n') log.pop_back();
                // Drops the first line, the pass and stage header, for the title; with no newline,
                // find gives npos and npos + 1 wraps to 0, keeping the whole log.
                passProblems_[pass] = log.substr(log.find('\n') + 1);
                report(pass + " keeps its last good program: " + log);
            }
        }
    }
    // An include added by the edit is watched from now on.
    watchStageFiles();
}

void DevLayer::reloadSong() {
    const int64_t startNs = Clock::now();
    std::string error;
    auto loaded = loadSongArgument(songOptions_, error);
    if (!loaded) {
        songProblem_ = error;
        report("the song keeps playing as it was: " + error);
        return;
    }
    songProblem_.clear();
    // Read before the swap so the new song takes over at the show time being played.
    const int64_t showMs = transport_->showMs();
    // The old image must outlive the player that reads it, which the feeder
    // may play until its next callback.
    replacedSongs_.push_back(std::move(song_));
    // changeSong is handed a pointer into song_, which stays put until the next reload moves it
    // into replacedSongs_.
    song_ = std::move(*loaded);
    transportMusic_->changeSong(song_.data(), song_.size(), showMs);
    // The device stays open: the feeder's next buffer, heard one device
    // latency later, is the first sound of the new song.
    report("song reloaded in " + std::to_string(static_cast<int>(millisecondsSince(startNs))) +
           " ms, at show time " + std::to_string(showMs) + " ms, " +
           millisecondsText(Clock::now() - changeSeenNs_) + " after the change was seen; " +
           describeTables(*music_));
}

void DevLayer::beforeDraw() {
    // Fixed once per frame: showClock returns this value, so every pass of the frame sees one
    // time.
    frameShowNs_ = transport_->showNs();
    // Show time goes to the music in whole milliseconds, truncated.
    transportMusic_->beforeDraw(frameShowNs_ / 1'000'000);
    ++framesSinceTitle_;
}

void DevLayer::afterDraw() {
    transportMusic_->afterDraw(frameShowNs_ / 1'000'000);
    if (rebuiltSeenNs_ != 0) {
        // Reported once per rebuild, then cleared until the next one.
        report("the first frame with it was done " +
               millisecondsText(Clock::now() - rebuiltSeenNs_) + " after the change was seen");
        rebuiltSeenNs_ = 0;
    }
}

bool DevLayer::frameWanted() const {
    return changed_ || !transport_->paused();
}

bool DevLayer::takeFrameWanted() {
    const bool wanted = frameWanted();
    // Clearing here means a paused show draws one frame per change.
    changed_ = false;
    return wanted;
}

int32_t DevLayer::idleWaitMs() const {
    const int64_t untilPollNs = std::min(nextPollNs_, nextTitleNs_) - Clock::now();
    // Sleeps until the nearer of the poll and the title, plus 1 ms, within 1 to 250 ms: 120.4 ms
    // left gives 121, and a time already past gives 1.
    return static_cast<int32_t>(
        std::clamp<int64_t>(untilPollNs / 1'000'000 + 1, 1, kPollNs / 1'000'000));
}

void DevLayer::updateTitle(int64_t nowNs) {
    // Frames over the interval: 15 frames in 250,000,000 ns give 60 fps; with no frames the last
    // rate is kept.
    if (nowNs > lastTitleNs_ && framesSinceTitle_ > 0) {
        fps_ = static_cast<double>(framesSinceTitle_) * 1.0e9 /
               static_cast<double>(nowNs - lastTitleNs_);
    }
    framesSinceTitle_ = 0;
    lastTitleNs_ = nowNs;
    nextTitleNs_ = nowNs + kTitleNs;

    DevStatus status;
    status.showMs = transport_->showMs();
    status.scene = transport_->sceneAt(status.showMs);
    status.sceneMs = status.showMs - transport_->sceneStartMs(status.scene);
    status.fps = fps_;
    status.paused = transport_->paused();
    status.loop = transport_->loop();
    // A song problem comes first; otherwise the problem of the first pass in name order, as the
    // map sorts them.
    status.problem = !songProblem_.empty()   ? songProblem_
                     : passProblems_.empty() ? std::string()
                                             : passProblems_.begin()->second;
    std::string title = devTitle(status);
    // The window's title is set only when the text differs from the last one.
    if (title != title_) window_->setTitle(title);
    title_ = std::move(title);
}

std::string describeTables(const Music& music) {
    // The map orders the channels from lowest to highest number.
    std::map<int32_t, const ChannelNotes*> sorted;
    for (const auto& [channel, table] : music.channels()) sorted[channel] = &table;
    std::string text;
    for (const auto& [channel, table] : sorted) {
        if (table->slotCount <= 0) continue;
        size_t events = 0;
        for (const auto& pending : table->pendingMs) events += pending.size();
        // Events are the pending times of every slot plus the hits already counted.
        for (int32_t hits : table->hitCounts) events += static_cast<size_t>(hits);
        // The range ends at lowestNote + slotCount - 1: lowest note 36 with 2 slots prints
        // "36-37".
        text += (text.empty() ? "" : "; ") + std::string("channel ") + std::to_string(channel) +
                ": notes " + std::to_string(table->lowestNote) + "-" +
                std::to_string(table->lowestNote + table->slotCount - 1) + ", " +
                std::to_string(events) + " events";
    }
    // When every channel has no slots, the log says "no notes".
    return text.empty() ? "no notes" : text;
}

}  // namespace velmora
