#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Receives pointer events from the event system. A press goes to the first
/// handler above the object hit that takes presses; a drag to the first that
/// takes drags (a button inside a scroll view: the view scrolls and the
/// button's click is cancelled).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
