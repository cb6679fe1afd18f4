/*
 * Runs an AnimatorController as a state machine with one current state and at most one state
 * fading in. EnsureBound turns the controller's names into indices and flat arrays, and Step uses
 * these to advance time, fire events, choose transitions and apply poses. The setters only change
 * parameters, which the next Step's conditions read. The arrays are valid only for the controller
 * in bound_, so Step, Play and the setters bind first. An index of -1 in current_ or next_ means
 * no such state.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

/// Just below `time`, so that events at exactly the entry time fire.
float Before(float time) { return std::nextafter(time, -std::numeric_limits<float>::infinity()); }

}  // namespace

// 32-bit FNV-1a: xor in a byte, then multiply with wrap-around. "a" gives 3826002220, returned as
// the int -468965076. Parameters are matched by this hash alone, so two names with equal hashes
// would be one parameter.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    owned_ = std::move(value);
    // Forces a rebuild even when the same controller is passed again, for example after its
    // contents were changed.
    bound_ = nullptr;
    EnsureBound();
}

// A controller set by code wins over the one in the saved field.
const AnimatorController* Animator::Controller() const { return owned_ ? owned_.get() : controller.Get(); }

void Animator::EnsureBound() {
    const AnimatorController* c = Controller();
    // Only the address is compared, so edits inside a bound controller go unnoticed. A rebuild
    // puts parameters back to their defaults and restarts at the default state.
    if (c == bound_) return;
    bound_ = c;
    bindings_.clear();
    transitionTargets_.clear();
    stateNames_.clear();
    transitionFroms_.clear();
    conditionStarts_.clear();
    conditions_.clear();
    stateTransitions_.clear();
    stateTransitionStarts_.clear();
    params_.clear();
    current_ = next_ = -1;
    if (!c) return;
    bindings_.resize(c->states.size());
    for (std::size_t i = 0; i < c->states.size(); ++i) bindings_[i].Bind(c->states[i].clip, gameObject());
    for (const AnimatorTransition& t : c->transitions) {
        const int target = c->FindState(t.to);
        if (target < 0) Log::Warning("animator on " + gameObject().Name() + ": no state \"" + t.to + "\"");
        // A missing target is stored as well, to keep this array in step with the controller's
        // transitions; the filter below leaves such transitions out.
        transitionTargets_.push_back(target);
    }
    for (const AnimatorParameter& p : c->parameters) {
        // Any type string not matched below makes a trigger.
        ParamType type = ParamType::Trigger;
        if (p.type == "bool") type = ParamType::Bool;
        if (p.type == "float") type = ParamType::Float;
        if (p.type == "int") type = ParamType::Int;
        params_.push_back({StringToHash(p.name), type, p.defaultBool, p.defaultFloat, p.defaultInt});
    }
    // States that share a name get the same index here, so a transition from that name leaves each
    // of them.
    for (const AnimatorState& s : c->states) stateNames_.push_back(c->FindState(s.name));
    for (const AnimatorTransition& t : c->transitions) {
        const int from = t.from.empty() ? -1 : c->FindState(t.from);
        // -1 stands for any state and -2 for an unknown name, which matches no state.
        transitionFroms_.push_back(!t.from.empty() && from < 0 ? -2 : from);
        // Transition i owns the conditions from its start up to the next start. Two transitions
        // with 2 and 1 conditions give 0, 2, 3, the last being the end mark pushed after the loop.
        conditionStarts_.push_back(conditions_.size());
        for (const AnimatorCondition& condition : t.conditions) {
            const Param* p = std::as_const(*this).FindParam(condition.parameter);
            Test test = Test::Never;
            if (condition.mode == "if") test = Test::If;
            if (condition.mode == "ifNot") test = Test::IfNot;
            if (condition.mode == "greater") test = Test::Greater;
            if (condition.mode == "less") test = Test::Less;
            if (condition.mode == "equals") test = Test::Equals;
            if (condition.mode == "notEqual") test = Test::NotEqual;
            // Conditions keep an index into params_, so the parameters must be complete and in
            // their final order before this loop. -1 marks an unknown parameter, which makes the
            // condition fail.
            conditions_.push_back({p ? static_cast<int>(p - params_.data()) : -1, test, condition.threshold});
        }
    }
    conditionStarts_.push_back(conditions_.size());
    // Each state's transitions that can ever leave it, in list order: the others are passed over every frame.
    for (std::size_t state = 0; state < c->states.size(); ++state) {
        stateTransitionStarts_.push_back(stateTransitions_.size());
        for (std::size_t i = 0; i < c->transitions.size(); ++i) {
            const int target = transitionTargets_[i];
            const int from = transitionFroms_[i];
            // An any-state transition does not restart the state it leads to, while one that names
            // its source may lead back to it.
            const bool leaves = from == -1 ? target != static_cast<int>(state) : from == stateNames_[state];
            if (target >= 0 && leaves) stateTransitions_.push_back(static_cast<int>(i));
        }
    }
    stateTransitionStarts_.push_back(stateTransitions_.size());
    // An empty name selects the first state; a name that is not found leaves no current state, and
    // Step then does nothing.
    const int first = c->defaultState.empty() ? (c->states.empty() ? -1 : 0) : c->FindState(c->defaultState);
    if (first >= 0) Enter(first, 0);
}

void Animator::Enter(int state, float time) {
    current_ = state;
    // Entering a state drops a fade in progress.
    next_ = -1;
    time_ = time;
    fresh_ = true;
}

Animator::Param* Animator::FindParam(std::string_view name) { return FindParam(StringToHash(name)); }

Animator::Param* Animator::FindParam(int hash) {
    // Binding first lets a value set before the first Step survive; a later bind would overwrite
    // it with the default.
    EnsureBound();
    for (Param& p : params_) {
        if (p.hash == hash) return &p;
    }
    return nullptr;
}

// Being const, this cannot bind, so the getters return false or 0 until something else has bound
// the controller.
const Animator::Param* Animator::FindParam(std::string_view name) const {
    const int hash = StringToHash(name);
    for (const Param& p : params_) {
        if (p.hash == hash) return &p;
    }
    return nullptr;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    EnsureBound();
    // Only layer 0 exists; a negative layer is taken as that one.
    if (layer > 0 || !bound_) return;
    const int state = bound_->FindState(stateName);
    if (state < 0) {
        Log::Warning("animator on " + gameObject().Name() + ": no state \"" + std::string(stateName) + "\"");
        return;
    }
    // The start is a fraction of the clip: 0.5 of a 2 second clip enters at 1 second.
    Enter(state, normalizedTime * bound_->states[static_cast<std::size_t>(state)].clip.length);
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set across frames until a transition that tests it is taken or ResetTrigger clears it.
    if (Param* p = FindParam(name)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name)) p->boolValue = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name)) p->boolValue = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name)) p->floatValue = value;
}

void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id)) p->floatValue = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name)) p->intValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->boolValue;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->floatValue : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->intValue : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!bound_ || current_ < 0) return info;
    const AnimatorState& s = bound_->states[static_cast<std::size_t>(current_)];
    info.name = s.name;
    info.shortNameHash = StringToHash(s.name);
    info.length = s.clip.length;
    // Not wrapped for loops: 3 seconds into a 2 second clip is 1.5. A clip without length counts
    // as finished.
    info.normalizedTime = s.clip.length > 0 ? time_ / s.clip.length : 1.0f;
    info.speed = s.speed;
    info.loop = s.clip.loop;
    return info;
}

bool Animator::IsInTransition(int) const { return next_ >= 0; }

bool Animator::ConditionsHold(std::size_t transition) const {
    // All conditions must hold; with none the result is true, which leaves the decision to the
    // exit time.
    for (std::size_t i = conditionStarts_[transition]; i < conditionStarts_[transition + 1]; ++i) {
        const BoundCondition& c = conditions_[i];
        if (c.param < 0) return false;
        const Param* p = &params_[static_cast<std::size_t>(c.param)];
        const bool isNumber = p->type == ParamType::Float || p->type == ParamType::Int;
        const float number = p->type == ParamType::Float ? p->floatValue : static_cast<float>(p->intValue);
        bool holds = false;
        switch (c.test) {
            case Test::If:
                holds = !isNumber && p->boolValue;
                break;
            case Test::IfNot:
                holds = !isNumber && !p->boolValue;
                break;
            case Test::Greater:
                holds = isNumber && number > c.threshold;
                break;
            case Test::Less:
                holds = isNumber && number < c.threshold;
                break;
            case Test::Equals:
                holds = p->type == ParamType::Int && p->intValue == static_cast<int>(c.threshold);
                break;
            case Test::NotEqual:
                holds = p->type == ParamType::Int && p->intValue != static_cast<int>(c.threshold);
                break;
            case Test::Never:
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        const int hash = StringToHash(c.parameter);
        for (Param& p : params_) {
            // Bools that the transition tests keep their value, and so do triggers it does not
            // test.
            if (p.hash == hash && p.type == ParamType::Trigger) p.boolValue = false;
        }
    }
}

const AnimatorTransition* Animator::PickTransition() const {
    const AnimatorState& state = bound_->states[static_cast<std::size_t>(current_)];
    const float length = state.clip.length;
    const float normalized = length > 0 ? time_ / length : 1.0f;
    const auto place = static_cast<std::size_t>(current_);
    // The first transition in list order that passes wins. Needs a bound controller and a current
    // state.
    for (std::size_t k = stateTransitionStarts_[place]; k < stateTransitionStarts_[place + 1]; ++k) {
        const auto i = static_cast<std::size_t>(stateTransitions_[k]);
        const AnimatorTransition& t = bound_->transitions[i];
        if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
        // Time keeps growing over loops, so an exit time of 0.75 on a 2 second clip is reached at
        // 1.5 seconds and stays reached.
        if (t.hasExitTime && normalized < t.exitTime) continue;
        if (ConditionsHold(i)) return &t;
    }
    return nullptr;
}

void Animator::Step(float seconds) {
    EnsureBound();
    if (!bound_ || current_ < 0) return;
    const float dt = seconds * speed;
    // Events may call Play: each phase checks that the state it worked on is still current.
    const int state = current_;
    const float from = fresh_ ? Before(time_) : time_;
    fresh_ = false;
    // Both speeds multiply: a 0.1 second frame at animator speed 2 and state speed 0.5 advances
    // the clip by 0.1.
    time_ += dt * bound_->states[static_cast<std::size_t>(state)].speed;
    bindings_[static_cast<std::size_t>(state)].FireEvents(from, time_);
    if (current_ != state || !bound_) return;

    // While a fade runs no other transition is considered.
    if (next_ >= 0) {
        const int target = next_;
        const float nextFrom = nextFresh_ ? Before(nextTime_) : nextTime_;
        nextFresh_ = false;
        nextTime_ += dt * bound_->states[static_cast<std::size_t>(target)].speed;
        bindings_[static_cast<std::size_t>(target)].FireEvents(nextFrom, nextTime_);
        if (next_ != target) return;
        fadeElapsed_ += dt;
        // The fade runs on animator time without the states' speeds. With a duration of 0.25 and
        // steps of 0.1 it ends on the third step.
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = target;
            // The target goes on from the time it reached during the fade, so its entry events are
            // not fired again.
            time_ = nextTime_;
            next_ = -1;
        }
    } else if (const AnimatorTransition* t = PickTransition()) {
        // Cleared before the entry events fire, so a trigger that one of them sets is kept.
        ConsumeTriggers(*t);
        // The pointer lies inside the controller's transition list, so its offset is the
        // transition's index.
        const int target = transitionTargets_[static_cast<std::size_t>(t - bound_->transitions.data())];
        if (t->duration <= 0) {
            Enter(target, 0);
            bindings_[static_cast<std::size_t>(target)].FireEvents(Before(0), 0);
            // The events at time 0 have just fired; left set, the flag would fire them again in
            // the next Step.
            fresh_ = false;
            if (current_ != target) return;
        } else {
            next_ = target;
            nextTime_ = 0;
            // With a fade the target's entry events wait for the next Step.
            nextFresh_ = true;
            fadeElapsed_ = 0;
            fadeDuration_ = t->duration;
        }
    }

    bindings_[static_cast<std::size_t>(current_)].Apply(time_, 1.0f);
    // Laid over the full-weight pose, so it must come second: 0.1 into a fade of 0.25 weighs 0.4.
    // The duration is above 0 here, since shorter transitions switch at once.
    if (next_ >= 0) bindings_[static_cast<std::size_t>(next_)].Apply(nextTime_, fadeElapsed_ / fadeDuration_);
}

}  // namespace engine
