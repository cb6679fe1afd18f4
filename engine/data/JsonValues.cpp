/*
 * Converts between JSON and C++ fields described by TypeDesc and FieldDesc, in both directions.
 * Read switches on the field's kind and passes structured kinds to helpers, which come back to
 * Read for array items and struct fields; Write mirrors this on the way out. Failures go into the
 * LoadContext and come back as false, and arrays and structs carry on after a bad item so that one
 * pass gathers more errors. Object ids and asset paths are resolved through the context during the
 * read, so the objects named must be findable there by then.
 */
#include "engine/data/JsonValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Asset.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using nlohmann::json;

namespace {

// The result is always false, so a caller can report and fail in one return, or assign it to `ok`
// in a loop that goes on.
bool Fail(LoadContext& context, const std::string& message) {
    context.Error(message);
    return false;
}

// The order of the tests matters: is_number also holds for integers, so the integer test comes
// first, and 3 is "an integer" while 3.5 is "a fractional number".
std::string Got(const json& v) {
    std::string what = "something else";
    if (v.is_null()) {
        what = "null";
    } else if (v.is_boolean()) {
        what = "a boolean";
    } else if (v.is_number_integer()) {
        what = "an integer";
    } else if (v.is_number()) {
        what = "a fractional number";
    } else if (v.is_string()) {
        what = "a string";
    } else if (v.is_array()) {
        what = "an array of " + std::to_string(v.size());
    } else if (v.is_object()) {
        what = "an object";
    }
    return " (got " + what + ")";
}

// Takes only numbers the parser stored as integers, so 3.0 is refused. `out` is left alone on
// failure.
bool Integer(const json& v, std::int64_t& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned. One above the signed maximum, such
        // as 9223372036854775808, is refused because the cast below would turn it negative.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    // Negative numbers arrive here; unsigned ones also pass this test but have been dealt with
    // above.
    if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
        return true;
    }
    return false;
}

// JSON has no infinities, and curve tangents need them (steps).
bool Number(const json& v, double& out) {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    // These exact spellings are the ones WriteNumber produces, so non-finite values survive being
    // saved and loaded. Other strings, "1.5" among them, are refused.
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "Infinity") {
            out = std::numeric_limits<double>::infinity();
        } else if (s == "-Infinity") {
            out = -std::numeric_limits<double>::infinity();
        } else if (s == "NaN") {
            out = std::numeric_limits<double>::quiet_NaN();
        } else {
            return false;
        }
        return true;
    }
    return false;
}

bool Float(const json& v, float& out) {
    double d;
    if (!Number(v, d)) return false;
    // The range is tested before the cast because converting a finite double beyond float's range
    // is undefined. 1e39 is refused, while infinities and NaN skip the test and convert as they
    // are.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// `single` tells that the value came from a float, which decides how many digits are worth
// writing. Non-finite values become the strings that Number reads.
json WriteNumber(double value, bool single) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (!single) return value;
    // The shortest decimal that reads back to this float, so 0.1f is written as 0.1.
    std::array<char, 32> buffer{};
    // Widened directly, 0.1f would be written as 0.10000000149011612. Printing it as a float gives
    // "0.1", which is parsed as the double 0.1, and Float's cast turns that back into 0.1f.
    const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value));
    double shortest = value;
    std::from_chars(buffer.data(), printed.ptr, shortest);
    return shortest;
}

json WriteFloats(std::initializer_list<float> values) {
    json out = json::array();
    for (float f : values) out.push_back(WriteNumber(f, true));
    return out;
}

// Needs exactly N items; `shape` is only the wording for the error. A failure at item i leaves the
// earlier items of `out` already filled, so callers read into a local array and assign the field
// after success.
template <std::size_t N>
bool Floats(const json& v, std::array<float, N>& out, const char* shape, LoadContext& context) {
    if (!v.is_array() || v.size() != N) return Fail(context, std::string("expected ") + shape + Got(v));
    for (std::size_t i = 0; i < N; ++i) {
        if (!Float(v[i], out[i])) {
            return Fail(context, std::string("expected ") + shape + ", item " + std::to_string(i) + " is not a float" +
                                     Got(v[i]));
        }
    }
    return true;
}

bool HexDigit(char c, int& out) {
    if (c >= '0' && c <= '9') {
        out = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        out = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        out = c - 'A' + 10;
    } else {
        return false;
    }
    return true;
}

// Accepts "#RRGGBB" and "#RRGGBBAA" with digits in either case. It adds no error itself; the
// caller words it.
bool HexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 1 and keeps that value when the string has no fourth pair.
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give i = 0 to 2 and nine give 0 to 3. In "#FF8000" the second pair is "80",
    // so channel 1 is (8 * 16 + 0) / 255, about 0.502.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi, lo;
        if (!HexDigit(s[1 + i * 2], hi) || !HexDigit(s[2 + i * 2], lo)) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Assigned only after the last digit has been checked, so a malformed string leaves the color
    // as it was.
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

struct WrapName {
    WrapMode mode;
    const char* name;
};
// Wrap and WrapText share this table, which keeps the names read and the names written the same. A
// new mode needs an entry here, and its name in Wrap's error message.
constexpr WrapName wrapNames[] = {{WrapMode::Clamp, "Clamp"},
                                  {WrapMode::Loop, "Loop"},
                                  {WrapMode::PingPong, "PingPong"},
                                  {WrapMode::ClampForever, "ClampForever"}};

// The match is exact, including case. An unknown name and a value that is not a string both end in
// the same error.
bool Wrap(const json& v, WrapMode& out, LoadContext& context) {
    if (v.is_string()) {
        for (const WrapName& w : wrapNames) {
            if (v.get_ref<const std::string&>() == w.name) {
                out = w.mode;
                return true;
            }
        }
    }
    return Fail(context, "expected \"Clamp\", \"Loop\", \"PingPong\" or \"ClampForever\"" + Got(v));
}

const char* WrapText(WrapMode mode) {
    for (const WrapName& w : wrapNames) {
        if (w.mode == mode) return w.name;
    }
    // A mode without a table entry is written under this name, so the output still holds one that
    // Wrap accepts.
    return "ClampForever";
}

bool Curve(const json& v, AnimationCurve& out, LoadContext& context) {
    if (!v.is_object())
        return Fail(context, "expected {\"keys\": [[time, value, inTangent, outTangent], ...]}" + Got(v));
    // Everything is read into a local curve, and `out` is replaced only when there was no error. A
    // wrap mode that is not given keeps AnimationCurve's own default, and absent "keys" give an
    // empty key list.
    AnimationCurve curve;
    bool ok = true;
    for (const auto& [name, member] : v.items()) {
        if (name == "preWrap") {
            // The call stands before `&& ok` on purpose: the other way round, short-circuiting
            // would skip it after an earlier failure and lose its errors. The loops below follow
            // the same pattern.
            ok = Wrap(member, curve.preWrapMode, context) && ok;
        } else if (name == "postWrap") {
            ok = Wrap(member, curve.postWrapMode, context) && ok;
        } else if (name != "keys") {
            ok = Fail(context, "unknown curve member \"" + name + "\"");
        }
    }
    std::vector<Keyframe> keys;
    if (auto it = v.find("keys"); it != v.end()) {
        if (!it->is_array()) return Fail(context, "expected \"keys\" to be an array" + Got(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& key = (*it)[i];
            LoadContext::Entry entry(context, "key " + std::to_string(i));
            std::array<float, 4> k{};
            // A key of two numbers is a short form with flat tangents: [0.5, 1] becomes (0.5, 1,
            // 0, 0). Any length other than two must be four, or Floats reports it.
            if (key.is_array() && key.size() == 2) {
                std::array<float, 2> tv{};
                if (!Floats(key, tv, "[time, value, inTangent, outTangent]", context)) {
                    ok = false;
                    continue;
                }
                k = {tv[0], tv[1], 0, 0};
            } else if (!Floats(key, k, "[time, value, inTangent, outTangent]", context)) {
                ok = false;
                continue;
            }
            keys.emplace_back(k[0], k[1], k[2], k[3]);
        }
    }
    // Bad keys were skipped above, so the list may have gaps and must not reach the curve.
    if (!ok) return false;
    curve.SetKeys(std::move(keys));
    out = std::move(curve);
    return true;
}

std::string ClassName(const Object& object) {
    const ClassInfo* info = ClassRegistry::Of(object);
    return info ? info->name : std::string("unregistered class");
}

// Worded to fit inside an error message, as in: the object "Door", or: a "Light" component.
std::string Describe(const Object& object) {
    if (const auto* go = dynamic_cast<const GameObject*>(&object)) return "the object \"" + go->Name() + "\"";
    return "a \"" + ClassName(object) + "\" component";
}

/// The object a local id names, or null after an error.
Object* LocalObject(const json& v, LoadContext& context, bool& isNone) {
    // A null result has two meanings. With isNone true the reference is deliberately empty and no
    // error was added; with isNone false the error is already in the context, so callers should
    // not add another.
    isNone = false;
    std::int64_t id = 0;
    if (v.is_null()) {
        isNone = true;
        return nullptr;
    }
    if (!Integer(v, id)) {
        Fail(context, "expected an object id" + Got(v));
        return nullptr;
    }
    if (id == 0) {
        isNone = true;
        return nullptr;
    }
    // Tested after null and 0, so an empty reference is accepted even in a file that may not refer
    // to objects.
    if (!context.AllowsObjectRefs()) {
        Fail(context, "object references are not allowed in this file");
        return nullptr;
    }
    Object* object = context.FindObject(id);
    if (!object) Fail(context, "no object or component has id " + std::to_string(id) + " in this file");
    return object;
}

bool ObjectRef(const TypeDesc& type, const json& v, void* storage, LoadContext& context) {
    bool isNone;
    Object* target = LocalObject(v, context, isNone);
    // The field holds an ObjectId rather than a pointer. It is written only for an empty or an
    // accepted reference, so an error leaves the old id in place.
    ObjectId& id = *type.refId(storage);
    if (isNone) {
        id = {};
        return true;
    }
    if (!target) return false;
    if (!type.accepts(target)) {
        // An object's id also stands for its transform.
        auto* go = dynamic_cast<GameObject*>(target);
        // With a field that takes a Transform and an id that names a GameObject, the object itself
        // is refused, its transform is accepted, and the transform's id is stored.
        if (!go || !type.accepts(&go->transform())) {
            return Fail(context,
                        "id " + v.dump() + " is " + Describe(*target) + ", which this reference does not take");
        }
        target = &go->transform();
    }
    id = target->Id();
    return true;
}

bool AssetReference(const TypeDesc& type, const json& v, void* storage, LoadContext& context) {
    std::string& path = *type.assetPath(storage);
    // Null and "" both mean no asset. Path and asset are cleared together, as Write looks only at
    // the path.
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) {
        path.clear();
        type.setAsset(storage, nullptr);
        return true;
    }
    if (!v.is_string()) return Fail(context, "expected an asset path" + Got(v));
    const std::string& wanted = v.get_ref<const std::string&>();
    std::string error;
    std::shared_ptr<Asset> asset = context.LoadAsset(wanted, error);
    if (!asset) return Fail(context, "asset \"" + wanted + "\" did not load: " + error);
    // The class can be checked only once the asset is loaded. Until it passes, neither path nor
    // asset is touched, so a mismatch keeps the previous pair.
    if (!type.acceptsAsset(asset.get())) {
        const ClassInfo* info = ClassRegistry::Of(*asset);
        return Fail(context, "\"" + wanted + "\" is " + (info ? "a \"" + info->name + "\"" : std::string("an")) +
                                 " asset, which this reference does not take");
    }
    // The path is kept as the file spelled it, and it is what Write puts out again.
    path = wanted;
    type.setAsset(storage, std::move(asset));
    return true;
}

// `arg` is a null pointer when the call has no "arg" member. The method's declared kind decides
// which JSON is accepted and which member of `out` is filled; the others keep their defaults.
bool Argument(const MethodDesc& method, const json* arg, CallArgument& out, LoadContext& context) {
    out = CallArgument{};
    out.kind = method.argument;
    // An explicit null counts the same as a missing argument.
    const bool absent = !arg || arg->is_null();
    switch (method.argument) {
        case ArgumentKind::None:
            if (!absent) return Fail(context, "method \"" + method.name + "\" takes no argument");
            return true;
        case ArgumentKind::Bool:
            // `absent` has to be tested first, since `arg` may be a null pointer. The message
            // likewise adds the found type only when there is a value to describe.
            if (absent || !arg->is_boolean()) {
                return Fail(context, "method \"" + method.name + "\" takes true or false" + (arg ? Got(*arg) : ""));
            }
            out.boolValue = arg->get<bool>();
            return true;
        case ArgumentKind::Int:
            if (absent || !Integer(*arg, out.intValue)) {
                return Fail(context, "method \"" + method.name + "\" takes an integer" + (arg ? Got(*arg) : ""));
            }
            return true;
        case ArgumentKind::Float:
            if (absent || !Float(*arg, out.floatValue)) {
                return Fail(context, "method \"" + method.name + "\" takes a number" + (arg ? Got(*arg) : ""));
            }
            return true;
        case ArgumentKind::String:
            if (absent || !arg->is_string()) {
                return Fail(context, "method \"" + method.name + "\" takes a string" + (arg ? Got(*arg) : ""));
            }
            out.stringValue = arg->get<std::string>();
            return true;
        case ArgumentKind::Object: {
            bool isNone;
            // Unlike the other kinds that take a value, an object argument may be left out;
            // objectValue then stays at its default.
            if (absent) return true;
            Object* object = LocalObject(*arg, context, isNone);
            if (object) out.objectValue = object->Id();
            // Id 0 succeeds without an object, while a null object without isNone means
            // LocalObject has already reported the failure.
            return isNone || object;
        }
    }
    return true;
}

bool Call(const json& v, CallbackList::Call& call, LoadContext& context) {
    if (!v.is_object()) return Fail(context, "expected {\"target\": id, \"method\": \"Name\"}" + Got(v));
    for (const auto& [name, member] : v.items()) {
        // Checked before anything is resolved, so a misspelt member such as "args" is reported
        // instead of being ignored.
        if (name != "target" && name != "asset" && name != "method" && name != "arg") {
            return Fail(context, "unknown call member \"" + name + "\"");
        }
    }
    const auto target = v.find("target");
    const auto asset = v.find("asset");
    const bool hasTarget = target != v.end() && !target->is_null();
    const bool hasAsset = asset != v.end() && !asset->is_null();
    // Equal flags cover both mistakes, naming neither and naming both. A null member counts as not
    // given, so {"target": null, "asset": "x", ...} is a call on the asset.
    if (hasTarget == hasAsset) return Fail(context, "a call names either a \"target\" or an \"asset\"");

    const ClassInfo* info = nullptr;
    std::string owner;
    if (hasTarget) {
        bool isNone;
        Object* object = LocalObject(*target, context, isNone);
        // A null target was ruled out above, so this catches id 0.
        if (isNone) return Fail(context, "a call needs a target");
        if (!object) return false;
        call.target = object->Id();
        // An object's id is used as it stands, without the fallback to its transform that
        // ObjectRef has: methods are looked up on the class of the object named.
        info = ClassRegistry::Of(*object);
        owner = Describe(*object);
    } else {
        if (!asset->is_string()) return Fail(context, "expected an asset path" + Got(*asset));
        call.assetPath = asset->get<std::string>();
        std::string error;
        call.assetTarget = context.LoadAsset(call.assetPath, error);
        if (!call.assetTarget) return Fail(context, "asset \"" + call.assetPath + "\" did not load: " + error);
        info = ClassRegistry::Of(*call.assetTarget);
        owner = "the asset \"" + call.assetPath + "\"";
    }

    const auto method = v.find("method");
    if (method == v.end() || !method->is_string()) {
        return Fail(context, "a call needs a \"method\" name" + (method == v.end() ? "" : Got(*method)));
    }
    call.method = method->get<std::string>();
    // A class without registry information is handled like one that lacks the method, so
    // `resolved` is never null past the next line.
    call.resolved = info ? info->FindMethod(call.method) : nullptr;
    if (!call.resolved) return Fail(context, "unknown method \"" + call.method + "\" on " + owner);
    const auto arg = v.find("arg");
    // The method must be resolved by now because its descriptor says which argument to expect.
    // `&*arg` turns the iterator into the pointer that Argument takes.
    return Argument(*call.resolved, arg == v.end() ? nullptr : &*arg, call.argument, context);
}

bool Calls(const json& v, CallbackList& out, LoadContext& context) {
    if (!v.is_array()) return Fail(context, "expected an array of calls" + Got(v));
    // Sized up front so that each call is filled in place. The finished list replaces the old one
    // only if all calls were read, so a failure keeps the old calls.
    std::vector<CallbackList::Call> calls(v.size());
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        LoadContext::Entry entry(context, "[" + std::to_string(i) + "]");
        ok = Call(v[i], calls[i], context) && ok;
    }
    if (ok) out.calls = std::move(calls);
    return ok;
}

bool Array(const TypeDesc& type, const json& v, void* storage, LoadContext& context) {
    if (!v.is_array()) return Fail(context, "expected an array" + Got(v));
    // The storage must have its final size before `at` is asked for element addresses. This works
    // directly on the field, so after a failure the array has the new length and may be partly
    // read, unlike the list in Calls.
    type.resize(storage, v.size());
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        LoadContext::Entry entry(context, "[" + std::to_string(i) + "]");
        ok = JsonValues::Read(*type.element, v[i], type.at(storage, i), context) && ok;
    }
    return ok;
}

// Writes the form that Call reads, with either "asset" or "target" and never both.
json WriteCall(const CallbackList::Call& call, const SaveContext& context) {
    json out = json::object();
    if (call.assetTarget || !call.assetPath.empty()) {
        // The loaded asset's own path is preferred. The stored path serves when no asset is loaded
        // or when the asset has an empty path.
        out["asset"] =
            call.assetTarget && !call.assetTarget->Path().empty() ? call.assetTarget->Path() : call.assetPath;
    } else {
        out["target"] = context.LocalIdOf(call.target);
    }
    out["method"] = call.method;
    const CallArgument& a = call.argument;
    switch (a.kind) {
        case ArgumentKind::None:
            // "arg" is left out here, since Argument refuses a value for a method that takes none.
            break;
        case ArgumentKind::Bool:
            out["arg"] = a.boolValue;
            break;
        case ArgumentKind::Int:
            out["arg"] = a.intValue;
            break;
        case ArgumentKind::Float:
            out["arg"] = WriteNumber(a.floatValue, true);
            break;
        case ArgumentKind::String:
            out["arg"] = a.stringValue;
            break;
        case ArgumentKind::Object:
            out["arg"] = context.LocalIdOf(a.objectValue);
            break;
    }
    return out;
}

}  // namespace

bool JsonValues::Read(const TypeDesc& type, const json& v, void* storage, LoadContext& context) {
    // Exceptions derived from std::exception, the JSON library's among them, become errors in the
    // context, so one bad value does not end the whole load.
    try {
        switch (type.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return Fail(context, "expected true or false" + Got(v));
                *static_cast<bool*>(storage) = v.get<bool>();
                return true;
            case FieldKind::Int:
            case FieldKind::Enum: {
                // Enums are read as their number, not by name, and share the range check with
                // plain integers.
                std::int64_t n;
                if (!Integer(v, n)) return Fail(context, "expected an integer" + Got(v));
                // The value is stored before it is checked, so an integer refused as out of range
                // may still have changed the field.
                type.setInt(storage, n);
                // Reading back tells whether the value fits the field's own width.
                if (type.getInt(storage) != n) return Fail(context, "integer " + v.dump() + " is out of range");
                return true;
            }
            case FieldKind::Int64:
                // Integer already limits the value to 64 signed bits, so no reading back is
                // needed, and it writes to the field only on success.
                if (!Integer(v, *static_cast<std::int64_t*>(storage))) {
                    return Fail(context, "expected a 64-bit integer" + Got(v));
                }
                return true;
            case FieldKind::Float:
                if (!Float(v, *static_cast<float*>(storage))) return Fail(context, "expected a float" + Got(v));
                return true;
            case FieldKind::Double:
                if (!Number(v, *static_cast<double*>(storage))) return Fail(context, "expected a number" + Got(v));
                return true;
            case FieldKind::String:
                if (!v.is_string()) return Fail(context, "expected a string" + Got(v));
                *static_cast<std::string*>(storage) = v.get<std::string>();
                return true;
            case FieldKind::Vector2: {
                std::array<float, 2> f{};
                if (!Floats(v, f, "[x, y]", context)) return false;
                *static_cast<Vector2*>(storage) = Vector2(f[0], f[1]);
                return true;
            }
            case FieldKind::Vector3: {
                std::array<float, 3> f{};
                if (!Floats(v, f, "[x, y, z]", context)) return false;
                *static_cast<Vector3*>(storage) = Vector3(f[0], f[1], f[2]);
                return true;
            }
            case FieldKind::Vector4: {
                std::array<float, 4> f{};
                if (!Floats(v, f, "[x, y, z, w]", context)) return false;
                *static_cast<Vector4*>(storage) = Vector4(f[0], f[1], f[2], f[3]);
                return true;
            }
            case FieldKind::Quaternion: {
                if (v.is_object()) {
                    const auto euler = v.find("euler");
                    // The object form must hold "euler" and nothing else. It is an input form
                    // only: Write puts out the four components.
                    if (euler == v.end() || v.size() != 1) {
                        return Fail(context, "expected {\"euler\": [x, y, z]} or [x, y, z, w]");
                    }
                    std::array<float, 3> e{};
                    if (!Floats(*euler, e, "{\"euler\": [x, y, z]}", context)) return false;
                    *static_cast<Quaternion*>(storage) = Quaternion::Euler(e[0], e[1], e[2]);
                    return true;
                }
                std::array<float, 4> q{};
                // The four components are passed on as given, without normalising them here.
                if (!Floats(v, q, "[x, y, z, w] or {\"euler\": [x, y, z]}", context)) return false;
                *static_cast<Quaternion*>(storage) = Quaternion(q[0], q[1], q[2], q[3]);
                return true;
            }
            case FieldKind::Color: {
                auto& color = *static_cast<Color*>(storage);
                if (v.is_string()) {
                    if (!HexColor(v.get_ref<const std::string&>(), color)) {
                        return Fail(context, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" +
                                                 v.get_ref<const std::string&>() + "\"");
                    }
                    return true;
                }
                // Three items mean an opaque color, so [1, 0, 0] gets alpha 1. Other lengths fall
                // through to the four-item read, whose error lists the accepted forms. Array
                // channels are not limited to 0..1 here.
                if (v.is_array() && v.size() == 3) {
                    std::array<float, 3> c{};
                    if (!Floats(v, c, "[r, g, b]", context)) return false;
                    color = Color(c[0], c[1], c[2], 1.0f);
                    return true;
                }
                std::array<float, 4> c{};
                if (!Floats(v, c, "[r, g, b, a], [r, g, b] or \"#RRGGBB\"", context)) return false;
                color = Color(c[0], c[1], c[2], c[3]);
                return true;
            }
            case FieldKind::Rect: {
                std::array<float, 4> r{};
                if (!Floats(v, r, "[x, y, width, height]", context)) return false;
                *static_cast<Rect*>(storage) = Rect(r[0], r[1], r[2], r[3]);
                return true;
            }
            case FieldKind::Curve:
                return Curve(v, *static_cast<AnimationCurve*>(storage), context);
            case FieldKind::ObjectRef:
                return ObjectRef(type, v, storage, context);
            case FieldKind::AssetRef:
                return AssetReference(type, v, storage, context);
            case FieldKind::CallbackList:
                return Calls(v, *static_cast<CallbackList*>(storage), context);
            case FieldKind::Array:
                return Array(type, v, storage, context);
            case FieldKind::Struct:
                // A Struct descriptor must have `fields` set, and an Array one `element`, as both
                // are dereferenced without a test.
                return ReadFields(*type.fields, v, storage, context);
        }
        // The cases above all return, so only a kind without a case gets here.
        return Fail(context, "unsupported field kind");
    } catch (const std::exception& e) {
        return Fail(context, e.what());
    }
}

bool JsonValues::ReadFields(const std::vector<FieldDesc>& fields, const json& object, void* owner,
                            LoadContext& context) {
    if (!object.is_object()) return Fail(context, "expected an object of fields" + Got(object));
    bool ok = true;
    // The loop follows the JSON members, not the descriptors, so a field the file leaves out keeps
    // the value it already had and is no error.
    for (const auto& [name, value] : object.items()) {
        // The entry names the field for errors added while it is in scope, including those from
        // nested reads.
        LoadContext::Entry entry(context, "field \"" + name + "\"");
        const FieldDesc* field = nullptr;
        for (const FieldDesc& f : fields) {
            if (f.name == name) {
                field = &f;
                break;
            }
        }
        // A name without a descriptor fails the read, which catches misspellings, but the
        // remaining members are still checked.
        if (!field) {
            ok = Fail(context, "unknown field");
            continue;
        }
        ok = Read(*field->type, value, field->access(owner), context) && ok;
    }
    return ok;
}

// Produces values in the forms Read accepts. Nothing is reported from here.
json JsonValues::Write(const TypeDesc& type, const void* storage, const SaveContext& context) {
    // The descriptor's accessors take mutable pointers; nothing is changed through them here.
    void* p = const_cast<void*>(storage);
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(storage);
        case FieldKind::Int:
        case FieldKind::Enum:
            return type.getInt(storage);
        case FieldKind::Int64:
            return *static_cast<const std::int64_t*>(storage);
        case FieldKind::Float:
            // Passing true gives the short decimal of a float; the Double case below passes false
            // to keep full precision.
            return WriteNumber(*static_cast<const float*>(storage), true);
        case FieldKind::Double:
            return WriteNumber(*static_cast<const double*>(storage), false);
        case FieldKind::String:
            return *static_cast<const std::string*>(storage);
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(storage);
            return WriteFloats({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(storage);
            return WriteFloats({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            const auto& v = *static_cast<const Vector4*>(storage);
            return WriteFloats({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<const Quaternion*>(storage);
            return WriteFloats({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(storage);
            return WriteFloats({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Rect: {
            const auto& r = *static_cast<const Rect*>(storage);
            return WriteFloats({r.x, r.y, r.width, r.height});
        }
        case FieldKind::Curve: {
            const auto& curve = *static_cast<const AnimationCurve*>(storage);
            json keys = json::array();
            // Keys are written with all four numbers, even if they were read from the two-number
            // form.
            for (const Keyframe& k : curve.keys())
                keys.push_back(WriteFloats({k.time, k.value, k.inTangent, k.outTangent}));
            // The JSON library turns a braced list of pairs that each start with a string into an
            // object, here with three members.
            return {{"keys", std::move(keys)},
                    {"preWrap", WrapText(curve.preWrapMode)},
                    {"postWrap", WrapText(curve.postWrapMode)}};
        }
        case FieldKind::ObjectRef:
            return context.LocalIdOf(*type.refId(p));
        case FieldKind::AssetRef:
            // Only the path is written; the loaded asset is not consulted.
            return *type.assetPath(p);
        case FieldKind::CallbackList: {
            json out = json::array();
            for (const CallbackList::Call& call : static_cast<const CallbackList*>(storage)->calls) {
                out.push_back(WriteCall(call, context));
            }
            return out;
        }
        case FieldKind::Array: {
            json out = json::array();
            const std::size_t n = type.count(storage);
            for (std::size_t i = 0; i < n; ++i) out.push_back(Write(*type.element, type.at(p, i), context));
            return out;
        }
        case FieldKind::Struct:
            return WriteFields(*type.fields, storage, context);
    }
    // Reached only for a kind without a case; nullptr converts to a JSON null.
    return nullptr;
}

json JsonValues::WriteFields(const std::vector<FieldDesc>& fields, const void* owner, const SaveContext& context) {
    json out = json::object();
    void* p = const_cast<void*>(owner);
    // Fields are written whether or not they differ from their defaults. The library's json type
    // keeps object members sorted by name, so the output does not follow the descriptor order.
    for (const FieldDesc& field : fields) out[field.name] = Write(*field.type, field.access(p), context);
    return out;
}

}  // namespace engine
