#pragma once

#include "platform/engine/Component.h"

// An orthographic view of the world. The draw list looks for it on the object
// "Main Camera": that object's world position (x, y) is the centre of the view, and
// orthographicSize is half the height of the view in world units. With an aspect (width
// over height) the view is the smallest one that holds the whole rectangle of that
// aspect and height: a window narrower than it shows the same width and more height (the
// world fills a tall phone), a wider one the same height and more to the sides. Without
// an aspect the height is kept whatever the window. Without the component the default
// below is used.
class Camera : public ComponentOf<Camera> {
public:
    float orthographicSize = 30;  // world units, half the view height
    float aspect = 0;             // width over height of the view that must show; 0: none
};
