#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class AudioSource;

// Plays the scene's AudioSources through the page's Web Audio context, with the desktop's
// rules: a source sounds when its `audible` count rises (a Play that was not muted), and at
// first sight when it plays on awake; loops go on while wanted and audible and stop when
// muted, stopped, disabled or gone; one-shots play to their end. The page starts its audio
// on the first tap (browsers hold it back until then); a loop wanted before that starts then.
class WebAudio {
public:
    // Once per frame with the sources of the active objects (DrawList::audioSources).
    void Update(const std::vector<AudioSource*>& sources);

    size_t started = 0;  // sounds started since launch

private:
    struct State {
        int seenAudible = 0;
        bool seenPlaying = false;
        bool wantLoop = false;
        int voice = 0;  // the loop's voice on the page; 0: none
        int clip = -1;
        bool touched = false;
    };
    int Clip(const std::string& file);
    int Start(int clip, bool loop);
    void Stop(State& s);
    bool Sounding(const State& s) const;
    void Follow(AudioSource& src, State& s, bool first);

    std::unordered_map<std::string, int> clips_;
    std::unordered_map<const AudioSource*, State> states_;
};
