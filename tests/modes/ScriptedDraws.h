#pragma once

// Draws of the endless mode given in advance, in the order they are asked
// for, with every request recorded: the planner's tables state which draw
// decides what. A draw of the wrong kind, or past the end of the script,
// fails the test.
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "modes/endless/EndlessRandom.h"

namespace endlesstest {

class ScriptedDraws final : public EndlessRandom {
public:
    enum class Kind { Value, Float, Int };
    struct Request {
        Kind kind;
        float a = 0;
        float b = 0;
    };

    /// `values` are handed out as they stand: floats for Value and Range(float, float), whole numbers for Range(int,
    /// int).
    ScriptedDraws& Then(Kind kind, float value) {
        script_.push_back({kind, value, 0});
        return *this;
    }
    ScriptedDraws& Value(float v) { return Then(Kind::Value, v); }
    ScriptedDraws& Float(float v) { return Then(Kind::Float, v); }
    ScriptedDraws& Int(int v) { return Then(Kind::Int, static_cast<float>(v)); }

    float Value() override { return Next(Kind::Value, 0, 1); }
    float Range(float a, float b) override { return Next(Kind::Float, a, b); }
    int Range(int a, int b) override {
        return static_cast<int>(Next(Kind::Int, static_cast<float>(a), static_cast<float>(b)));
    }

    const std::vector<Request>& Requests() const { return requests_; }
    bool Exhausted() const { return script_.empty(); }
    /// The bounds of the last request of `kind`.
    Request Last(Kind kind) const {
        for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
            if (it->kind == kind) return *it;
        ADD_FAILURE() << "no such request";
        return {};
    }

private:
    float Next(Kind kind, float a, float b) {
        requests_.push_back({kind, a, b});
        if (script_.empty()) {
            ADD_FAILURE() << "a draw past the end of the script (" << Name(kind) << " " << a << ".." << b << ")";
            return a;
        }
        const Request next = script_.front();
        script_.pop_front();
        if (next.kind != kind) ADD_FAILURE() << "asked for " << Name(kind) << ", the script holds " << Name(next.kind);
        return next.a;
    }
    static std::string Name(Kind kind) {
        return kind == Kind::Value ? "Value" : kind == Kind::Float ? "Range(float)" : "Range(int)";
    }

    std::deque<Request> script_;
    std::vector<Request> requests_;
};

}  // namespace endlesstest
