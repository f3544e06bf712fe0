#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
class AudioSource;
class Log;
class Resources;

// Plays the scene's AudioSources with SDL2_mixer. A source sounds when its `audible`
// count rises (a Play that was not muted), and at first sight when it plays on awake.
// Looping sources go on while they are wanted and audible, and stop when muted,
// stopped, disabled or no longer active; one-shots play to their end.
class SdlAudio {
public:
    SdlAudio(const Resources& resources, Log& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Ready() const { return open_; }
    // Once per frame with the sources of the active objects (DrawList::audioSources).
    void Update(const std::vector<AudioSource*>& sources);

    size_t started = 0;  // sounds started since launch, for tests and logs

private:
    struct State {
        int seenAudible = 0;
        bool seenPlaying = false;
        bool wantLoop = false;
        int channel = -1;  // the loop's channel
        Mix_Chunk* chunk = nullptr;
        bool touched = false;
    };
    Mix_Chunk* Chunk(const std::string& clip);
    int Start(Mix_Chunk* chunk, bool loop);
    bool Sounding(const State& s) const;

    const Resources& resources_;
    Log& log_;
    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<const AudioSource*, State> states_;
};
