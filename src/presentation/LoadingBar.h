#pragma once

#include "platform/engine/Widgets.h"

class StartSkript_SK;

// The start scene's bar: fills as the intro runs up to the moment the main scene comes in.
class LoadingBar : public ComponentOf<LoadingBar> {
public:
    void Created() override;
    void PerFrame() override;

private:
    StartSkript_SK* start_ = nullptr;
    Image* fill_ = nullptr;
};
