/*
 * Turns the member pointers named in a class's Describe into type-erased descriptors: an accessor
 * from an object to a field's address, or a call that takes its argument from a CallArgument. They
 * are appended to vectors the caller owns, which must outlive this builder. Each closure casts its
 * void* straight back to T*, so it must be given exactly the pointer that ClassInfo's fromObject
 * or fromAsset returns.
 */
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/TypeDesc.h"
#include "engine/scene/TypeOf.h"

namespace engine {

/// The list a class fills in its static Describe: its saved fields, once,
/// and the methods that designer-wired lists and animation events may call.
///
///     static void Describe(engine::Fields<Coin>& f) {
///         f("rotationSpeed", &Coin::rotationSpeed);
///         f.Method("Collect", &Coin::Collect);
///     }
template <class T>
class Fields {
public:
    // With null methods, the same Describe still collects the fields and its methods are dropped.
    Fields(std::vector<FieldDesc>& fields, std::vector<MethodDesc>* methods) : fields_(fields), methods_(methods) {}

    // C can be a base of T, since a pointer to an inherited member has the type of the class that
    // declares it.
    template <class V, class C>
    Fields& operator()(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        fields_.push_back({std::move(name), &TypeOf<V>(),
                           [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }

    /// Adds the fields and methods of a base class that has its own Describe.
    template <class B>
    Fields& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The base's descriptors expect a B*, so they are gathered apart and wrapped before they
        // join T's lists.
        std::vector<FieldDesc> baseFields;
        std::vector<MethodDesc> baseMethods;
        Fields<B> inner(baseFields, methods_ ? &baseMethods : nullptr);
        B::Describe(inner);
        for (FieldDesc& f : baseFields) {
            auto access = std::move(f.access);
            // The cast goes through T* so that the compiler can shift the address: if B sits 16
            // bytes into T, casting the void* directly to B* would miss by those 16 bytes.
            f.access = [access](void* owner) { return access(static_cast<B*>(static_cast<T*>(owner))); };
            fields_.push_back(std::move(f));
        }
        // Without a method list the inner builder adds none, so this loop never reaches the null
        // methods_.
        for (MethodDesc& m : baseMethods) {
            auto call = std::move(m.call);
            m.call = [call](void* self, const CallArgument& a) { call(static_cast<B*>(static_cast<T*>(self)), a); };
            methods_->push_back(std::move(m));
        }
        return *this;
    }

    // Any return type is accepted and the result is discarded.
    template <class R, class C>
    Fields& Method(std::string name, R (C::*fn)()) {
        return AddMethod(std::move(name), ArgumentKind::None,
                         [fn](void* self, const CallArgument&) { (static_cast<T*>(self)->*fn)(); });
    }

    template <class R, class C, class A>
    Fields& Method(std::string name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // bool has to be tested first: it also counts as integral and would otherwise be
        // registered as Int and read intValue.
        if constexpr (std::is_same_v<Arg, bool>) {
            return AddMethod(std::move(name), ArgumentKind::Bool,
                             [fn](void* self, const CallArgument& a) { (static_cast<T*>(self)->*fn)(a.boolValue); });
        } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
            return AddMethod(std::move(name), ArgumentKind::Int, [fn](void* self, const CallArgument& a) {
                (static_cast<T*>(self)->*fn)(static_cast<Arg>(a.intValue));
            });
        } else if constexpr (std::is_floating_point_v<Arg>) {
            return AddMethod(std::move(name), ArgumentKind::Float, [fn](void* self, const CallArgument& a) {
                (static_cast<T*>(self)->*fn)(static_cast<Arg>(a.floatValue));
            });
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            return AddMethod(std::move(name), ArgumentKind::String,
                             [fn](void* self, const CallArgument& a) { (static_cast<T*>(self)->*fn)(a.stringValue); });
        } else {
            // The condition depends on Arg, so it fails only when a method with an unsupported
            // argument type is registered.
            static_assert(sizeof(Arg) == 0, "callable methods take no argument or one bool, number or string");
        }
    }

private:
    Fields& AddMethod(std::string name, ArgumentKind kind, std::function<void(void*, const CallArgument&)> call) {
        if (methods_) methods_->push_back({std::move(name), kind, std::move(call)});
        return *this;
    }

    std::vector<FieldDesc>& fields_;
    std::vector<MethodDesc>* methods_;
};

}  // namespace engine
