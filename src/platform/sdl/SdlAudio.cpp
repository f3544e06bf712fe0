/*
 * Turns the state of the scene's audio sources into mixer calls by comparing it, at each Update,
 * with what was seen the time before. Clips are loaded on first use and kept until the destructor.
 * Sources missing from an Update lose their state, and their loop is halted.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/engine/Resources.h"
#include "platform/engine/Widgets.h"
#include "platform/services/Log.h"

SdlAudio::SdlAudio(const Resources& resources, Log& log) : resources_(resources), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warning(std::string("audio: none, ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Warning(std::string("audio: none, ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(16);
    // Set only after the device has opened; until then Update does nothing.
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Channels are halted before the chunks they play from are freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
    auto found = chunks_.find(clip);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(resources_.AssetFile(clip).c_str());
    if (!chunk) log_.Warning("audio: cannot load \"" + clip + "\": " + Mix_GetError());
    // A failed load is stored as null too, so it is warned about once and not tried again.
    chunks_[clip] = chunk;
    return chunk;
}

int SdlAudio::Start(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) ++started;
    return channel;
}

bool SdlAudio::Sounding(const State& s) const {
    // The mixer may have given the channel to another sound since, so the chunk is compared as
    // well.
    return s.channel >= 0 && Mix_Playing(s.channel) && Mix_GetChunk(s.channel) == s.chunk;
}

void SdlAudio::Update(const std::vector<AudioSource*>& sources) {
    if (!open_) return;
    for (auto& [source, state] : states_) state.touched = false;
    for (AudioSource* src : sources) {
        auto [it, first] = states_.try_emplace(src);
        State& s = it->second;
        s.touched = true;
        bool audibleNow = src->enabled && !src->mute;
        Mix_Chunk* chunk = src->clip.empty() ? nullptr : Chunk(src->clip);
        if (!chunk) continue;
        if (Sounding(s) && s.chunk != chunk) {  // the clip was changed
            Mix_HaltChannel(s.channel);
            s.channel = -1;
        }
        s.chunk = chunk;
        bool playNow = false;
        if (first) {
            // The counts at first sight are the baseline: plays made earlier do not sound.
            s.seenAudible = src->audible;
            s.seenPlaying = src->playing;
            playNow = src->playOnAwake && audibleNow;
        }
        // Several plays between two updates start one sound: a rise from 3 to 5 counts once.
        if (src->audible > s.seenAudible) playNow = true;
        s.seenAudible = src->audible;
        if (s.seenPlaying && !src->playing) s.wantLoop = false;  // Stop was called
        s.seenPlaying = src->playing;

        if (src->loop) {
            if (playNow) s.wantLoop = true;
            bool sounding = Sounding(s);
            if (s.wantLoop && audibleNow && !sounding) s.channel = Start(chunk, true);
            if ((!s.wantLoop || !audibleNow) && sounding) {
                Mix_HaltChannel(s.channel);
                s.channel = -1;
            }
        } else if (playNow) {
            // The channel is not kept, so a one-shot is not halted by a later mute or Stop.
            Start(chunk, false);
        }
    }
    // Sources gone from the scene (inactive or destroyed) fall silent.
    for (auto it = states_.begin(); it != states_.end();) {
        if (it->second.touched) {
            ++it;
            continue;
        }
        if (Sounding(it->second) && it->second.wantLoop) Mix_HaltChannel(it->second.channel);
        it = states_.erase(it);
    }
}
