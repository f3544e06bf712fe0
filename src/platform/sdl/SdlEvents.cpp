/*
 * Translates each SDL event into changes of the Input state, calls on the tap gesture, or a result
 * for the caller. Pointer events update Input first and then pass the same scaled position to the
 * gesture. Finger events maintain the table of touching fingers, whose size also tells a mouse
 * press whether a second finger is down. Events that need no answer from the app end in
 * Result::None.
 */
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>

#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

SdlEvents::Result SdlEvents::HandleWindow(std::uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return Result::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return Result::FocusLost;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Minimising and hiding can both be reported for one change, so only the first gives
            // Suspend; paused_ does the same for Resume below.
            if (paused_) return Result::None;
            paused_ = true;
            return Result::Suspend;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (!paused_) return Result::None;
            paused_ = false;
            return Result::Resume;
        default:
            return Result::None;
    }
}

SdlEvents::Result SdlEvents::Handle(const SDL_Event& e, Scene& scene, Input& input,
                                    const DrawList& shown, float pixelScale) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;

        case SDL_WINDOWEVENT:
            return HandleWindow(e.window.event);

        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            input.pointerX = e.button.x * pixelScale;
            input.pointerY = e.button.y * pixelScale;
            input.pointerDown = true;
            input.pressed = true;
            // The third argument is false when two or more fingers already touch as the press
            // arrives.
            tap_.Press(input.pointerX, input.pointerY, fingers_.size() < 2, scene, shown);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            input.pointerX = e.button.x * pixelScale;
            input.pointerY = e.button.y * pixelScale;
            input.pointerDown = false;
            input.released = true;
            tap_.Release(input.pointerX, input.pointerY, scene, shown);
            break;
        case SDL_MOUSEMOTION:
            input.pointerX = e.motion.x * pixelScale;
            input.pointerY = e.motion.y * pixelScale;
            // While two fingers pinch, the first finger's motion is not a drag.
            if (input.pointerDown && !input.pinching) {
                // Motion is added up, so several events between two reads of Input count in full:
                // 3 and then 4 pixels give 7.
                input.dragX += e.motion.xrel * pixelScale;
                input.dragY += e.motion.yrel * pixelScale;
            }
            break;
        case SDL_MOUSEWHEEL: {
            float y = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so it is turned back to give one
            // direction on every system.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            input.wheel += y;
            break;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch also arrives as mouse events (taps, drags); fingers only add the pinch.
            float x = e.tfinger.x * input.screenWidth, y = e.tfinger.y * input.screenHeight;
            // SDL gives finger positions as fractions of the window, so 0.5 across a screen 1080
            // pixels wide is x = 540. A lifted finger leaves the table before the gesture sees it.
            if (e.type == SDL_FINGERUP)
                fingers_.erase(e.tfinger.fingerId);
            else
                fingers_[e.tfinger.fingerId] = {x, y};
            tap_.Fingers(fingers_, scene, input);
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_LEFT:
                    input.left = down;
                    break;
                case SDLK_RIGHT:
                    input.right = down;
                    break;
                case SDLK_UP:
                    input.up = down;
                    break;
                case SDLK_DOWN:
                    input.down = down;
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // Key repeats are ignored, so holding the key asks to go back once. The
                    // release does not clear the flag, unlike the arrow keys, which follow the
                    // key's state.
                    if (down && !e.key.repeat) input.back = true;
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return Result::None;
}
