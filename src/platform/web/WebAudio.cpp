/*
 * Compares each source with the State kept from its last update and turns the differences into
 * start and stop calls on the page. Update marks the sources it is given, runs Follow on those
 * with a clip, then sweeps out the states left unmarked. Clips and voices cross to the page as
 * plain numbers, and a voice above 0 is one that started.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include "platform/engine/Widgets.h"

// clang-format off
EM_JS(void, foundry_name_clip, (int id, const char* file), {
    foundryPage.nameClip(id, UTF8ToString(file));
});
EM_JS(int, foundry_play, (int clip, int loop), {
    return foundryPage.play(clip, loop !== 0);
});
EM_JS(void, foundry_stop, (int voice), {
    foundryPage.stop(voice);
});
EM_JS(int, foundry_sounding, (int voice), {
    return foundryPage.sounding(voice) ? 1 : 0;
});
// clang-format on

int WebAudio::Clip(const std::string& file) {
    // The map's size before the insertion is the new number, so files get 0, 1, 2 in order of
    // first use.
    auto [it, added] = clips_.try_emplace(file, static_cast<int>(clips_.size()));
    if (added) foundry_name_clip(it->second, file.c_str());
    return it->second;
}

int WebAudio::Start(int clip, bool loop) {
    int voice = foundry_play(clip, loop ? 1 : 0);
    if (voice > 0) ++started;
    return voice;
}

void WebAudio::Stop(State& s) {
    if (s.voice > 0) foundry_stop(s.voice);
    s.voice = 0;
}

bool WebAudio::Sounding(const State& s) const {
    return s.voice > 0 && foundry_sounding(s.voice);
}

void WebAudio::Follow(AudioSource& src, State& s, bool first) {
    bool audibleNow = src.enabled && !src.mute;
    int clip = Clip(src.clip);
    if (s.clip != clip) Stop(s);  // the clip was changed
    s.clip = clip;
    bool playNow = false;
    // Plays counted before first sight are taken as seen, so only playOnAwake can start the source
    // here.
    if (first) {
        s.seenAudible = src.audible;
        s.seenPlaying = src.playing;
        playNow = src.playOnAwake && audibleNow;
    }
    if (src.audible > s.seenAudible) playNow = true;
    s.seenAudible = src.audible;
    // Checked before playNow is applied below, so a Play counted in the same update still turns
    // the loop back on.
    if (s.seenPlaying && !src.playing) s.wantLoop = false;  // Stop was called
    s.seenPlaying = src.playing;

    if (!src.loop) {
        if (playNow) Start(clip, false);
        return;
    }
    if (playNow) s.wantLoop = true;
    bool sounding = Sounding(s);
    // wantLoop outlives a mute and a failed start: while audible, the loop is tried again each
    // update until it sounds.
    if (s.wantLoop && audibleNow && !sounding) s.voice = Start(clip, true);
    if ((!s.wantLoop || !audibleNow) && sounding) Stop(s);
}

void WebAudio::Update(const std::vector<AudioSource*>& sources) {
    for (auto& [source, state] : states_) state.touched = false;
    for (AudioSource* src : sources) {
        if (src->clip.empty()) continue;
        auto [it, first] = states_.try_emplace(src);
        it->second.touched = true;
        Follow(*src, it->second, first);
    }
    // Sources gone from the scene (inactive or destroyed) fall silent.
    for (auto it = states_.begin(); it != states_.end();) {
        if (it->second.touched) {
            ++it;
            continue;
        }
        Stop(it->second);
        it = states_.erase(it);
    }
}
