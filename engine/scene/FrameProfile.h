#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>

namespace engine {

/// Where a world's frames spend their time, summed while one is attached to
/// the world (`world.AttachSystem(profile)`, benchmarks; nothing is timed
/// without one): the behaviours' dispatch lists and each system under its
/// type's name (std::type_info::name). Parts are found by the name's address.
class FrameProfile {
public:
    static constexpr const char* kBehaviours = "behaviours";
    static constexpr std::size_t kMaxParts = 16;

    struct Part {
        const char* name = nullptr;
        double seconds = 0;
    };

    void Add(const char* name, double seconds) {
        for (std::size_t i = 0; i < count_; ++i) {
            if (parts_[i].name == name) {
                parts_[i].seconds += seconds;
                return;
            }
        }
        if (count_ < kMaxParts) parts_[count_++] = Part{name, seconds};
    }
    /// The seconds summed under names that contain `name` (compared as text: for reports).
    double Seconds(const char* name) const {
        double sum = 0;
        for (std::size_t i = 0; i < count_; ++i)
            if (std::strstr(parts_[i].name, name)) sum += parts_[i].seconds;
        return sum;
    }
    double Total() const {
        double sum = 0;
        for (std::size_t i = 0; i < count_; ++i) sum += parts_[i].seconds;
        return sum;
    }
    const Part* begin() const { return parts_.data(); }
    const Part* end() const { return parts_.data() + count_; }
    void Clear() { count_ = 0; }

    /// Times a scope into `profile` under `name` when there is a profile.
    class Scope {
    public:
        Scope(FrameProfile* profile, const char* name) : profile_(profile), name_(name) {
            if (profile_) start_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (profile_)
                profile_->Add(name_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameProfile* profile_;
        const char* name_;
        std::chrono::steady_clock::time_point start_{};
    };

private:
    std::array<Part, kMaxParts> parts_{};
    std::size_t count_ = 0;
};

}  // namespace engine
