#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/anim/ClipBinding.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"

namespace engine {

/// Plays an AnimatorController on its object: one layer of states, each a
/// clip, switched by transitions on parameters. Stepped after the
/// behaviours' Update; clip events call registered methods of the object's
/// components. Layer arguments other than 0 or -1 name no layer and are refused.
class Animator final : public AnimationPlayer {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static void Describe(Fields<Animator>& f) {
        f("controller", &Animator::controller)("speed", &Animator::speed)("updateMode", &Animator::updateMode);
    }

    /// Uses a controller made in code (kept alive by the animator); restarts at its default state.
    void SetController(std::shared_ptr<const AnimatorController> value);
    const AnimatorController* Controller() const;

    /// Binds the controller's clips to the object now, as the first step or play would: an animator kept
    /// disabled until a trigger plays it is bound with its level, and that play allocates nothing.
    void Bind() { EnsureBound(); }

    /// Jumps to a state, `normalizedTime` passes into it (0 is its start).
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    /// The same by the parameter's hash (StringToHash), for callers setting it every frame.
    void SetFloat(int id, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// The hash states and parameters are known by (FNV-1a of the name).
    static int StringToHash(std::string_view name);

    void Step(float seconds) override;
    bool UsesUnscaledTime() const override { return updateMode == AnimatorUpdateMode::UnscaledTime; }

private:
    enum class ParamType { Trigger, Bool, Float, Int };
    struct Param {
        int hash;
        ParamType type;
        bool boolValue;
        float floatValue;
        int intValue;
    };

    /// A transition's condition as bound: its parameter by place, its mode by number.
    enum class Test { If, IfNot, Greater, Less, Equals, NotEqual, Never };
    struct BoundCondition {
        int param;  // -1: no such parameter
        Test test;
        float threshold;
    };

    void EnsureBound();
    Param* FindParam(std::string_view name);
    Param* FindParam(int hash);
    const Param* FindParam(std::string_view name) const;
    bool ConditionsHold(std::size_t transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    /// The first transition that may start now, or null.
    const AnimatorTransition* PickTransition() const;
    void Enter(int state, float time);

    std::shared_ptr<const AnimatorController> owned_;
    const AnimatorController* bound_ = nullptr;
    std::vector<ClipBinding> bindings_;
    std::vector<int> transitionTargets_;
    // Names and conditions looked up at binding, not each frame: a state's name as the first state of
    // that name, a transition's `from` likewise (-2 for no state, -1 for any state), and each
    // transition's conditions from conditionStarts_[i] to conditionStarts_[i + 1].
    std::vector<int> stateNames_;
    std::vector<int> transitionFroms_;
    std::vector<std::size_t> conditionStarts_;
    std::vector<BoundCondition> conditions_;
    // The transitions that may leave state s: stateTransitions_ from stateTransitionStarts_[s] to [s + 1].
    std::vector<int> stateTransitions_;
    std::vector<std::size_t> stateTransitionStarts_;
    std::vector<Param> params_;
    int current_ = -1;
    int next_ = -1;
    float time_ = 0;
    float nextTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    bool fresh_ = false;
    bool nextFresh_ = false;
};

}  // namespace engine
