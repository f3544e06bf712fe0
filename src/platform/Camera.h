#pragma once

#include "platform/Component.h"

// An orthographic view of the world. The draw list looks for it on the object
// "Main Camera": that object's world position (x, y) is the centre of the view, and
// orthographicSize is half the height of the view in world units, whatever the
// window's aspect (a wider window shows more of the world to the sides). Without the
// component the default below is used.
class Camera : public ComponentOf<Camera> {
public:
    float orthographicSize = 30;  // world units, half the view height
};
