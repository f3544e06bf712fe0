/*
 * Turns the JSON values of a scene file into component fields, and registers the engine's own
 * components with the fields a scene may set. Plain values are stored at once; Refuse throws
 * SceneValueError before the field is touched. Object references and the targets of widget calls
 * are put off with SceneLoad::Defer, and ResolveAll looks them up when every object exists. A
 * look-up that fails there adds a warning instead of throwing. Deferred steps hold the addresses
 * of the field and the SceneLoad, so neither may move or die before ResolveAll has run.
 */
#include "platform/engine/ComponentRegistry.h"

#include <cmath>
#include <limits>

#include "platform/engine/Camera.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Modal.h"
#include "platform/engine/NoticeBoard.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

using nlohmann::json;

void SceneLoad::ResolveAll() {
    // Resolving may defer more steps (a list of references); run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before it runs: the step may call Defer, and the growing list would relocate
        // the function while it is executing.
        auto step = std::move(deferred_[i]);
        step();
    }
    deferred_.clear();
}

namespace scenefield {

namespace {
[[noreturn]] void Refuse(const std::string& expected, const json& j) {
    std::string found = j.dump();
    // Long values are cut so that a warning stays readable: 57 characters plus the dots make 60.
    if (found.size() > 60) found = found.substr(0, 57) + "...";
    throw SceneValueError("expected " + expected + ", found " + found);
}

// A whole number that T holds; a number with a fraction is cut towards zero, as a cast would.
template <class T>
T Whole(const json& j) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    const std::string range =
        "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // Must come before the signed test, because the library's is_number_integer is true for
    // unsigned numbers too. Read as signed, a value above the 64-bit signed maximum would wrap.
    // Only the upper bound needs checking here.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) Refuse(range, j);
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) Refuse(range, j);
        return static_cast<T>(v);
    }
    if (j.is_number_float()) {
        // Both bounds are powers of two, exact in a double.
        double v = j.get<double>();
        // The bounds are widened by one because the fraction is dropped afterwards: for an int,
        // 2147483647.5 is below 2147483648, so it passes and becomes 2147483647. Written as a
        // negated range so that NaN is refused as well.
        if (!(v > static_cast<double>(lo) - 1.0 && v < static_cast<double>(hi) + 1.0))
            Refuse(range, j);
        return static_cast<T>(v);
    }
    // Reached by everything that is not a number: text, true or false, null, lists and objects.
    Refuse(range, j);
}

float Float(const json& j) {
    if (!j.is_number()) Refuse("a number", j);
    double v = j.get<double>();
    // Checked before the cast, since converting a double beyond the float range is undefined. NaN
    // fails the comparison and is refused too.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) Refuse("a number a float holds", j);
    return static_cast<float>(v);
}

// Element i of a list of numbers, or fallback past its end.
float Element(const json& j, size_t i, float fallback) {
    if (!j.is_array()) Refuse("a list of numbers", j);
    return i < j.size() ? Float(j[i]) : fallback;
}

unsigned char Byte(const json& j, size_t i) {
    if (!j.is_array()) Refuse("a list of numbers from 0 to 255", j);
    // A missing element counts as 255, so the colour [10, 20, 30] reads as 10, 20, 30, 255.
    if (i >= j.size()) return 255;
    float v = Float(j[i]);
    // The limit is below 256, not up to 255, because the cast drops the fraction: 255.9 is
    // accepted as 255, while -0.5 is refused.
    if (!(v >= 0 && v < 256)) Refuse("a number from 0 to 255", j[i]);
    return static_cast<unsigned char>(v);
}
}  // namespace

SceneObject* Resolve(SceneLoad& load, const json& j) {
    // Null is the way to say "no object" and gives no warning, unlike a value that is no path or a
    // path that leads nowhere.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        load.Warn("an object reference must be a path, got " + j.dump());
        return nullptr;
    }
    SceneObject* o = load.scene.FindPath(j.get<std::string>());
    if (!o) load.Warn("no object at \"" + j.get<std::string>() + "\"");
    return o;
}

// Matches the exact class, not classes derived from it, and takes the first match in the object's
// component order. A null object returns quietly, since Resolve has already warned where a warning
// was due.
Component* FindComponent(SceneLoad& load, SceneObject* o, const std::type_info& type) {
    if (!o) return nullptr;
    for (const auto& c : o->Components())
        if (typeid(*c) == type) return c.get();
    load.Warn("\"" + o->Path() + "\" has no component " + type.name());
    return nullptr;
}

void Read(bool& out, const json& j, SceneLoad&) {
    // Numbers are not taken as booleans: 0 and 1 are refused.
    if (!j.is_boolean()) Refuse("true or false", j);
    out = j.get<bool>();
}
void Read(int& out, const json& j, SceneLoad&) {
    out = Whole<int>(j);
}
void Read(long& out, const json& j, SceneLoad&) {
    out = Whole<long>(j);
}
void Read(float& out, const json& j, SceneLoad&) {
    out = Float(j);
}
void Read(double& out, const json& j, SceneLoad&) {
    if (!j.is_number()) Refuse("a number", j);
    out = j.get<double>();
}
void Read(std::string& out, const json& j, SceneLoad&) {
    if (!j.is_string()) Refuse("a text", j);
    out = j.get<std::string>();
}
void Read(Vec3& out, const json& j, SceneLoad&) {
    // Missing coordinates become 0 and extra ones are ignored: [5, 2] reads as 5, 2, 0.
    out = {Element(j, 0, 0), Element(j, 1, 0), Element(j, 2, 0)};
}
void Read(Rotation& out, const json& j, SceneLoad&) {
    out = {Element(j, 0, 0), Element(j, 1, 0), Element(j, 2, 0)};
}
void Read(Color32& out, const json& j, SceneLoad&) {
    out = {Byte(j, 0), Byte(j, 1), Byte(j, 2), Byte(j, 3)};
}
void Read(Sprite& out, const json& j, SceneLoad&) {
    // Anything but a text, null included, clears the sprite without a warning or an exception.
    out = Sprite{j.is_string() ? j.get<std::string>() : std::string()};
}
// The magnitude goes through Whole, which drops its fraction: [1.5, 2.7] gives coefficient 1.5 and
// magnitude 2, and [1.5] gives magnitude 0.
void Read(AlphabeticNotation& out, const json& j, SceneLoad&) {
    // A pair is read through floats, as scenes have always been.
    if (j.is_array())
        out = AlphabeticNotation(Element(j, 0, 0), Whole<int>(json(Element(j, 1, 0))));
    else if (j.is_number())
        out = AlphabeticNotation(j.get<double>());
    else
        Refuse("a number or [coefficient, magnitude]", j);
}
void Read(DateTime& out, const json& j, SceneLoad&) {
    out = DateTime{Whole<std::int64_t>(j)};
}

void Read(SceneObject*& out, const json& j, SceneLoad& load) {
    // The JSON value is copied into the step, so it need not outlive this call; the field is
    // captured by reference and must.
    load.Defer([&out, j, &load] { out = Resolve(load, j); });
}

void Read(std::vector<Binding>& out, const json& j, SceneLoad& load) {
    if (!j.is_array()) Refuse("a list of calls", j);
    // Gathered in a local list first, so a bad entry leaves the field as it was.
    std::vector<Binding> read;
    read.reserve(j.size());
    // A missing key gives an empty text; a key holding anything but a text is refused.
    auto text = [](const json& b, const char* key) {
        auto it = b.find(key);
        if (it == b.end()) return std::string();
        if (!it->is_string()) Refuse(std::string("a text for \"") + key + "\"", *it);
        return it->get<std::string>();
    };
    for (const json& b : j) {
        // Without this check, find would report every key of a non-object as missing and an empty
        // call would slip through.
        if (!b.is_object()) Refuse("a call {\"target\", \"method\", \"arg\"}", b);
        Binding binding;
        binding.target = text(b, "target");
        binding.method = text(b, "method");
        if (auto arg = b.find("arg"); arg != b.end()) {
            // The JSON type picks the argument: a text goes to text, a number to arg, and the
            // other member keeps its default.
            if (arg->is_string())
                binding.text = arg->get<std::string>();
            else
                binding.arg = Whole<int>(*arg);
        }
        read.push_back(binding);
    }
    out = std::move(read);
    load.Defer([&out, &load] {
        for (Binding& b : out) {
            // Splits at the first dot: "NoticeBoard.Hide" gives the type NoticeBoard and the
            // method Hide. Without a dot the type stays null, which ends in the same warning as an
            // unknown name.
            auto dot = b.method.find('.');
            const ComponentType* type =
                dot == std::string::npos ? nullptr : load.registry.Find(b.method.substr(0, dot));
            if (!type || !type->methods.count(b.method.substr(dot + 1))) {
                load.Warn("unknown operation \"" + b.method + "\"");
                // The binding stays in the list with an empty call, which Invoke skips.
                continue;
            }
            Component* target = FindComponent(load, Resolve(load, b.target), *type->type);
            if (!target) continue;
            auto call = type->methods.at(b.method.substr(dot + 1));
            std::string text = b.text;
            // The operation and its text are captured by copy, so the call needs neither the
            // registry nor this list later. The target is a bare pointer: the call must not be
            // made once that component is destroyed.
            b.call = [call, target, text](int arg) { call(*target, arg, text); };
        }
    });
}

}  // namespace scenefield

// The quoted names are what scene files are written in, so renaming one breaks the scenes that use
// it. Field picks the Read overload from the member's type, so a new field needs a type that Read
// accepts.
void RegisterEngineComponents(ComponentRegistry& r) {
    r.Add<Canvas>("Canvas")
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("minAspect", &Canvas::minAspect)
        .Field("maxAspect", &Canvas::maxAspect);
    r.Add<RectBox>("RectBox")
        .Field("width", &RectBox::width)
        .Field("height", &RectBox::height)
        .Field("anchor", &RectBox::anchor);
    r.Add<TextLabel>("TextLabel")
        .Field("text", &TextLabel::text)
        .Field("color", &TextLabel::color)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("align", &TextLabel::align)
        .Field("bestFit", &TextLabel::bestFit)
        .Field("minFontSize", &TextLabel::minFontSize);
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
        .Field("selectedSprite", &Button::selectedSprite)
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
    // Has no fields or operations: a scene can name it but has nothing to set on it.
    r.Add<ModalQueue>("ModalQueue");
    // The enabled switch belongs to the Component base; Field accepts it because it takes members
    // of base classes too.
    r.Add<Animator>("Animator").Field("enabled", &Animator::enabled);
    r.Add<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("aspect", &Camera::aspect);
    // The only type here with an operation, so "NoticeBoard.Hide" is the one method name this
    // function makes available to bindings.
    r.Add<NoticeBoard>("NoticeBoard")
        .Field("seconds", &NoticeBoard::seconds)
        .Method("Hide", &NoticeBoard::Hide);
}
