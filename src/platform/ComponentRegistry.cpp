/*
 * Turns scene JSON into component values. RegisterEngineComponents ties component and field names
 * to members, and the Read overloads convert one JSON value each. References and bindings cannot
 * be settled while objects are still being built, so their Read only queues a step with Defer, and
 * ResolveAll must run after the last object exists. A reference that cannot be resolved adds a
 * warning and leaves a null pointer or a binding with no call assigned, so the load goes on.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Modal.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

using nlohmann::json;

void SceneLoad::ResolveAll() {
    // Resolving may defer more steps (a list of references); run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before it runs: a step that defers another makes deferred_ grow, which may
        // relocate the callable while it is still running.
        auto step = std::move(deferred_[i]);
        step();
    }
    deferred_.clear();
}

namespace scenefield {

namespace {
// Gives fallback when j is no array, is too short or holds a non-number at i, so reading a vector
// does not throw: [4, "x"] as a Vec3 gives 4, 0, 0.
float Num(const json& j, size_t i, float fallback) {
    return j.is_array() && i < j.size() && j[i].is_number() ? j[i].get<float>() : fallback;
}
}  // namespace

// A null reference means "none" and stays silent; a wrong type or an unknown path also gives null,
// but warns.
SceneObject* Resolve(SceneLoad& load, const json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        load.Warn("scene: an object reference must be a path, got " + j.dump());
        return nullptr;
    }
    SceneObject* o = load.scene.FindPath(j.get<std::string>());
    if (!o) load.Warn("scene: no object at \"" + j.get<std::string>() + "\"");
    return o;
}

// Matches the exact dynamic type, so a component derived from type is not found. A null object
// needs no warning here, as Resolve has dealt with it.
Component* FindComponent(SceneLoad& load, SceneObject* o, const std::type_info& type) {
    if (!o) return nullptr;
    for (const auto& c : o->Components())
        if (typeid(*c) == type) return c.get();
    load.Warn("scene: \"" + o->Path() + "\" has no component " + type.name());
    return nullptr;
}

// The plain readers let get throw when the JSON type does not fit; out is then untouched, and
// BuildComponent turns the exception into a warning.
void Read(bool& out, const json& j, SceneLoad&) {
    out = j.get<bool>();
}
void Read(int& out, const json& j, SceneLoad&) {
    out = j.get<int>();
}
void Read(long& out, const json& j, SceneLoad&) {
    out = j.get<long>();
}
void Read(float& out, const json& j, SceneLoad&) {
    out = j.get<float>();
}
void Read(double& out, const json& j, SceneLoad&) {
    out = j.get<double>();
}
void Read(std::string& out, const json& j, SceneLoad&) {
    out = j.get<std::string>();
}
void Read(Vec3& out, const json& j, SceneLoad&) {
    out = {Num(j, 0, 0), Num(j, 1, 0), Num(j, 2, 0)};
}
void Read(Rotation& out, const json& j, SceneLoad&) {
    out = {Num(j, 0, 0), Num(j, 1, 0), Num(j, 2, 0)};
}
void Read(Color32& out, const json& j, SceneLoad&) {
    // Missing channels count as 255: [10, 20, 30] becomes 10, 20, 30, 255. The cast does not
    // clamp, so values must lie within 0 to 255.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(Num(j, i, 255)); };
    out = {byte(0), byte(1), byte(2), byte(3)};
}
void Read(Sprite& out, const json& j, SceneLoad&) {
    out = Sprite{j.is_string() ? j.get<std::string>() : std::string()};
}
// An array such as [1.5, 3] goes to the two-argument constructor, its elements passing through Num
// as floats of about seven digits; a lone number is read as a double.
void Read(AlphabeticNotation& out, const json& j, SceneLoad&) {
    if (j.is_array())
        out = AlphabeticNotation(Num(j, 0, 0), static_cast<int>(Num(j, 1, 0)));
    else
        out = AlphabeticNotation(j.get<double>());
}
void Read(DateTime& out, const json& j, SceneLoad&) {
    out = DateTime{j.get<std::int64_t>()};
}

void Read(SceneObject*& out, const json& j, SceneLoad& load) {
    // out is captured by reference and written only in ResolveAll, so the component must keep its
    // address until then; j is copied.
    load.Defer([&out, j, &load] { out = Resolve(load, j); });
}

void Read(std::vector<Binding>& out, const json& j, SceneLoad& load) {
    out.clear();
    out.reserve(j.size());
    for (const json& b : j) {
        Binding binding;
        binding.target = b.value("target", "");
        binding.method = b.value("method", "");
        if (b.contains("arg") && b["arg"].is_string())
            binding.text = b["arg"].get<std::string>();
        else
            binding.arg = b.value("arg", 0);
        out.push_back(binding);
    }
    load.Defer([&out, &load] {
        for (Binding& b : out) {
            // "Shop.Open" splits at the first dot, index 4, into type "Shop" and method "Open".
            // Without a dot type is null, and the test below stops there.
            auto dot = b.method.find('.');
            const ComponentType* type =
                dot == std::string::npos ? nullptr : load.registry.Find(b.method.substr(0, dot));
            if (!type || !type->methods.count(b.method.substr(dot + 1))) {
                load.Warn("scene: unknown operation \"" + b.method + "\"");
                continue;
            }
            Component* target = FindComponent(load, Resolve(load, b.target), *type->type);
            if (!target) continue;
            // The call owns copies of the method and the text but holds target as a plain pointer,
            // so the component must outlive the binding.
            auto call = type->methods.at(b.method.substr(dot + 1));
            std::string text = b.text;
            b.call = [call, target, text](int arg) { call(*target, arg, text); };
        }
    });
}

}  // namespace scenefield

// These strings are the names scene files use. If one is renamed, a file with the old name still
// loads, but with a warning and without that component or value.
void RegisterEngineComponents(ComponentRegistry& r) {
    r.Add<Canvas>("Canvas")
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight);
    r.Add<RectBox>("RectBox").Field("width", &RectBox::width).Field("height", &RectBox::height);
    r.Add<TextLabel>("TextLabel")
        .Field("text", &TextLabel::text)
        .Field("color", &TextLabel::color)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("align", &TextLabel::align);
    r.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount);
    r.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("width", &SpriteRenderer::width)
        .Field("height", &SpriteRenderer::height)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
    r.Add<Collider>("Collider")
        .Field("width", &Collider::width)
        .Field("height", &Collider::height)
        .Field("isTrigger", &Collider::isTrigger);
    r.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("color", &Button::color)
        .Field("onClick", &Button::onClick);
    r.Add<Toggle>("Toggle")
        .Field("isOn", &Toggle::isOn)
        .Field("onValueChanged", &Toggle::onValueChanged);
    r.Add<Dropdown>("Dropdown")
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("caption", &Dropdown::caption)
        .Field("onValueChanged", &Dropdown::onValueChanged);
    r.Add<Slider>("Slider")
        .Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue);
    r.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("enabled", &AudioSource::enabled);
    r.Add<ParticleEffect>("ParticleEffect")
        .Field("sprite", &ParticleEffect::sprite)
        .Field("count", &ParticleEffect::count)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("speed", &ParticleEffect::speed)
        .Field("direction", &ParticleEffect::direction)
        .Field("spread", &ParticleEffect::spread)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("size", &ParticleEffect::size)
        .Field("sortingOrder", &ParticleEffect::sortingOrder);
    r.Add<FloatingText>("FloatingText")
        .Field("fontSize", &FloatingText::fontSize)
        .Field("rise", &FloatingText::rise)
        .Field("lifetime", &FloatingText::lifetime)
        .Field("color", &FloatingText::color)
        .Field("sortingOrder", &FloatingText::sortingOrder);
    r.Add<Pulse>("Pulse")
        .Field("duration", &Pulse::duration)
        .Field("swell", &Pulse::swell)
        .Field("flash", &Pulse::flash);
    r.Add<MotionBlend>("MotionBlend")
        .Field("interval", &MotionBlend::interval)
        .Field("maxStep", &MotionBlend::maxStep);
    r.Add<Modal>("Modal").Field("backdrop", &Modal::backdrop).Field("queued", &Modal::queued);
    r.Add<ModalQueue>("ModalQueue");
    r.Add<Animator>("Animator").Field("enabled", &Animator::enabled);
    r.Add<Camera>("Camera").Field("orthographicSize", &Camera::orthographicSize);
}
