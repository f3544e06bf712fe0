/*
 * Clones the "Templates/Undead" object as often as asked, scatters the clones over the main
 * camera's view and starts their walk. Place and facing come from a small generator local to the
 * call, clothes from the clone's index plus the seed, so the same scene, count and seed give the
 * same crowd. The scene must be loaded first, since template, parent and camera are looked up in
 * it.
 */
#include "DemoWalkers.h"

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CharacterRig.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace {

// n wraps round the list: with 3 sprites, n = 7 takes index 1. The empty check also keeps the
// modulo from dividing by zero.
Sprite Pick(Resources& res, const std::string& path, unsigned n) {
    const auto& all = res.LoadAll(path);
    return all.empty() ? Sprite{} : all[n % all.size()];
}

void Dress(CharacterRig& rig, Resources& res, unsigned n) {
    static const char* kBodies[] = {"4", "5", "2", "1"};
    static const unsigned kSheets[] = {7, 2, 4, 2};
    unsigned kind = n % 4;
    // Kind and sheet use different parts of n, so they vary apart: n = 9 gives kind 1 and sheet (9
    // / 4) % 2 = 0, a path ending in "Body/5/0".
    std::string body = std::string("Undead Parts/BodyParts/Body/") + kBodies[kind] + "/" +
                       std::to_string((n / 4) % kSheets[kind]);
    rig.body = res.LoadAll(body);
    rig.head = Pick(res, std::string("Undead Parts/BodyParts/Head/") + kBodies[kind], n / 3);
    CharacterRig::Expression face;
    face.eyes =
        Pick(res, kind == 2 ? "Undead Parts/BodyParts/Eyes/0" : "Undead Parts/BodyParts/Eyes/3", n);
    face.mouth = Pick(res, "Undead Parts/BodyParts/Mouth/2", n / 2);
    rig.expressions = {face};
    rig.ears =
        Pick(res, kind == 2 ? "Undead Parts/BodyParts/Ears/1" : "Undead Parts/BodyParts/Ears/0", n);
    std::string type = std::to_string(1 + n % 20);
    const auto& armour = res.LoadAll("Equipment/Armour/" + type);
    unsigned pieces = n % 3 == 0 ? 7 : n % 3 == 1 ? 10 : 12;
    // All twelve slots are written, so no piece the template wore stays on; n = 4 fills at most 10
    // and clears the last two.
    for (unsigned i = 0; i < 12; ++i)
        rig.armour[i] = i < pieces && i < armour.size() ? armour[i] : Sprite{};
    rig.helmet = n % 2 ? Pick(res, "Equipment/Helmet/" + type, 0) : Sprite{};
    rig.primaryMeleeWeapon = Pick(res, "Equipment/Weapons/" + type, 0);
    static const Color32 kSkins[] = {
        {170, 210, 150, 255}, {200, 190, 170, 255}, {255, 255, 255, 255}, {150, 180, 200, 255}};
    rig.SetBodyColor(kSkins[kind]);
    rig.headColor = kSkins[kind];
    rig.Rebuild();
}

}  // namespace

void AddDemoWalkers(Scene& scene, int count, unsigned seed) {
    SceneObject* templ = scene.FindPath("Templates/Undead");
    SceneObject* parent = scene.FindPath("Piped Zombies");
    if (!templ || count <= 0) return;
    Resources& res = scene.runtime().resources;

    // The camera's view at a portrait aspect, less a margin.
    float cx = 0, cy = 0, half = DrawListBuilder::kDefaultOrthographicSize;
    if (SceneObject* cam = scene.Find("Main Camera")) {
        Vec3 p = cam->WorldPosition();
        cx = p.x;
        cy = p.y;
        if (const Camera* c = cam->Get<Camera>()) half = c->orthographicSize;
    }
    // With half = 10 and the camera at 0, x runs from -3.625 to 3.625 and y from -9 to 6.
    float halfWidth = half * 9 / 16 - 2, top = cy + half - 4, bottom = cy - half + 1;

    unsigned state = seed * 2654435761u + 1;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < count; ++i) {
        SceneObject& o = scene.Instantiate(*templ, parent);
        o.name = "Demo Walker";
        // Three draws a walker, in the order y, x, facing; another order changes the crowd a seed
        // gives.
        float y = bottom + (top - bottom) * next();
        o.localPosition = {cx - halfWidth + 2 * halfWidth * next(), y, -49.9f + (y - cy) * 0.001f};
        if (next() < 0.5f) o.localRotation = Rotation::Euler(0, 180, 0);
        if (auto* rig = o.Get<CharacterRig>()) Dress(*rig, res, static_cast<unsigned>(i) + seed);
        if (auto* a = o.Get<Animator>()) {
            a->enabled = true;
            a->SetBool("Walk", true);
        }
    }
}
