/*
 * Turns raw pointer, mouse, wheel, key and text events into a per-frame snapshot of touches and
 * keys. Feed calls queue their events, and BeginFrame applies the queue; the touch, text, key and
 * back getters then give the same answers until the next BeginFrame. A mouse press becomes one
 * touch, or two mirrored ones with the pinch modifier, and the wheel becomes a short two-finger
 * pinch, so gesture code needs no separate mouse path. A new touch stays in Began for its whole
 * first frame, and moves or lifts arriving meanwhile wait for the next one.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/StaticState.h"

namespace eng {

namespace {

// Raw ids below the range SDL uses for fingers (SDL finger ids are non-negative).
constexpr long long kMouseId = -1;
// Each simulated pinch has its own pair of ids, so its touches cannot be confused with the mouse
// touch or real fingers.
constexpr long long kPinchA = -2;
constexpr long long kPinchB = -3;
constexpr long long kWheelA = -4;
constexpr long long kWheelB = -5;

enum class RawType { Down, Move, Up, CancelAll };

struct RawEvent {
    RawType type;
    long long id;
    float x, y;
};

// A touch carried from frame to frame, with the changes put off until the next one. rawId is the
// device's id, while touch.fingerId is the small reusable number callers see.
struct TrackedTouch {
    long long rawId;
    Touch touch;
    // Position at the start of the frame, from which deltaPosition is measured.
    Vector2 frameStart;
    bool endNextFrame = false;
    bool cancelNextFrame = false;
    bool released = false;  // the raw id is free for a new touch
    // Where a touch that began this frame has already moved to: it is reported where it went down
    // now (so the press hits what was under the finger) and moves there next frame.
    bool movePending = false;
    Vector2 pendingPosition;
};

// Progress of the simulated wheel pinch. spread is the current finger distance and target the
// distance stage 1 moves to; new notches wait in the pending fields until StepWheel takes them.
struct WheelGesture {
    bool active = false;
    int stage = 0;  // 0: fingers go down, 1: fingers spread, 2: fingers lift
    Vector2 anchor;
    float spread = 0.0f;
    float target = 0.0f;
    float pendingNotches = 0.0f;
    Vector2 pendingAnchor;
    bool pending = false;
};

// The raw and queued fields collect input between frames, while touches, text, keys and back are
// what callers read. BeginFrame moves data from the first group to the second.
struct State {
    std::vector<RawEvent> raw;
    std::vector<TrackedTouch> tracked;
    std::vector<Touch> touches;
    Vector2 mouse;
    bool mouseDown = false;
    bool mousePinch = false;
    Vector2 pinchAnchor;
    bool backQueued = false;
    bool back = false;
    std::string textQueued;
    std::string text;
    std::vector<Key> keysQueued;
    std::vector<Key> keys;
    WheelGesture wheel;
};

State& S()
{
    static State s;
    return s;
}

const bool s_registered = StaticState::Register([] { Input::Reset(); });

// Returns the lowest number no tracked touch holds: with 0 and 2 taken, it gives 1. An ended touch
// keeps its number until the next BeginFrame removes it.
int FreeFingerId()
{
    for (int id = 0;; ++id) {
        bool used = std::any_of(S().tracked.begin(), S().tracked.end(),
                                [&](const TrackedTouch& t) { return t.touch.fingerId == id; });
        if (!used) return id;
    }
}

// Skips released touches, so a finger that lifts and presses again within one frame gets a second
// touch instead of reviving the first.
TrackedTouch* FindLive(long long rawId)
{
    for (TrackedTouch& t : S().tracked)
        if (t.rawId == rawId && !t.released) return &t;
    return nullptr;
}

void Apply(const RawEvent& e)
{
    State& s = S();
    switch (e.type) {
    case RawType::Down: {
        // A repeated press of an id that is still down is ignored, which keeps one live touch per
        // raw id.
        if (FindLive(e.id)) return;
        TrackedTouch t;
        t.rawId = e.id;
        t.touch.fingerId = FreeFingerId();
        t.touch.position = {e.x, e.y};
        t.touch.phase = TouchPhase::Began;
        t.frameStart = t.touch.position;
        s.tracked.push_back(t);
        return;
    }
    case RawType::Move: {
        TrackedTouch* t = FindLive(e.id);
        if (!t) return;
        // Later moves in the first frame overwrite the pending position, so only the last one is
        // reported.
        if (t->touch.phase == TouchPhase::Began) {
            t->movePending = true;
            t->pendingPosition = {e.x, e.y};
            return;
        }
        t->touch.position = {e.x, e.y};
        t->touch.phase = TouchPhase::Moved;
        return;
    }
    case RawType::Up: {
        TrackedTouch* t = FindLive(e.id);
        if (!t) return;
        t->released = true;
        // A touch that began this frame is reported as Began now and Ended next frame, so a
        // tap (or a whole drag) shorter than a frame is still seen going down, moving and up.
        if (t->touch.phase == TouchPhase::Began) {
            t->endNextFrame = true;
            t->movePending = true;
            t->pendingPosition = {e.x, e.y};
        } else {
            t->touch.position = {e.x, e.y};
            t->touch.phase = TouchPhase::Ended;
        }
        return;
    }
    case RawType::CancelAll:
        for (TrackedTouch& t : s.tracked) {
            // Touches that already finished this frame keep their phase, so a real lift is not
            // turned into a cancel.
            if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) continue;
            t.released = true;
            if (t.touch.phase == TouchPhase::Began) t.cancelNextFrame = true;
            else t.touch.phase = TouchPhase::Canceled;
        }
        // With the button marked as up, a later mouse release queues nothing for the canceled
        // touch.
        s.mouseDown = false;
        s.mousePinch = false;
        s.wheel = WheelGesture{};
        return;
    }
}

void Push(RawType type, long long id, float x, float y) { S().raw.push_back({type, id, x, y}); }

// Places two fingers on a horizontal line, centred on the anchor: an anchor at x = 300 with a
// spread of 100 puts them at 250 and 350.
void PushPinch(Vector2 anchor, float spread, RawType type, long long a, long long b)
{
    Push(type, a, anchor.x - spread * 0.5f, anchor.y);
    Push(type, b, anchor.x + spread * 0.5f, anchor.y);
}

// Advances the wheel pinch by one frame: down, spread, lift, one stage per frame.
void StepWheel()
{
    WheelGesture& w = S().wheel;
    if (!w.active) {
        // Idle until the wheel turns; the first notch starts a gesture at the waiting anchor.
        if (!w.pending) return;
        w.active = true;
        w.stage = 0;
        w.anchor = w.pendingAnchor;
        w.spread = Input::kPinchStartSpread;
        w.target = w.spread;
    }
    if (w.pending) {
        w.target *= 1.0f + Input::kWheelNotchZoom * w.pendingNotches;
        // The lower limit also catches a large backward scroll that would make the factor zero or
        // negative, which would let the fingers meet or cross.
        w.target = std::clamp(w.target, 20.0f, Input::kPinchStartSpread * 8.0f);
        w.pending = false;
        w.pendingNotches = 0.0f;
        if (w.stage == 2) w.stage = 1;  // more notches: keep the fingers down one more frame
    }
    // Down, move and lift fall in separate frames, so the spread is reported as Moved before the
    // touches end.
    switch (w.stage) {
    case 0:
        PushPinch(w.anchor, w.spread, RawType::Down, kWheelA, kWheelB);
        w.stage = 1;
        break;
    case 1:
        w.spread = w.target;
        PushPinch(w.anchor, w.spread, RawType::Move, kWheelA, kWheelB);
        w.stage = 2;
        break;
    default:
        PushPinch(w.anchor, w.spread, RawType::Up, kWheelA, kWheelB);
        w.active = false;
        break;
    }
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index)
{
    const auto& t = S().touches;
    // An index out of range gives a default Touch instead of reading past the list.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }
Vector2 Input::mousePosition() { return S().mouse; }
bool Input::backPressed() { return S().back; }

Event<>& Input::OnBackEvent()
{
    static Event<> event;
    return event;
}

const std::string& Input::inputString() { return S().text; }

bool Input::GetKeyDown(Key key)
{
    const auto& k = S().keys;
    return std::find(k.begin(), k.end(), key) != k.end();
}

void Input::FeedPointerDown(long long rawId, float x, float y) { Push(RawType::Down, rawId, x, y); }
void Input::FeedPointerMove(long long rawId, float x, float y) { Push(RawType::Move, rawId, x, y); }
void Input::FeedPointerUp(long long rawId, float x, float y) { Push(RawType::Up, rawId, x, y); }

void Input::FeedMouseDown(float x, float y, bool pinchModifier)
{
    State& s = S();
    s.mouse = {x, y};
    // A second press while the button is held only updates the mouse position, so one drag owns
    // the simulated touches.
    if (s.mouseDown) return;
    s.mouseDown = true;
    // Read once at the press, so letting go of the modifier during a drag does not change the
    // gesture.
    s.mousePinch = pinchModifier;
    if (pinchModifier) {
        s.pinchAnchor = {x, y};
        PushPinch(s.pinchAnchor, kPinchStartSpread, RawType::Down, kPinchA, kPinchB);
    } else {
        Push(RawType::Down, kMouseId, x, y);
    }
}

void Input::FeedMouseMove(float x, float y)
{
    State& s = S();
    s.mouse = {x, y};
    if (!s.mouseDown) return;
    if (s.mousePinch) {
        // Dragging up spreads the fingers (zoom in), dragging down closes them.
        const float spread = std::max(20.0f, kPinchStartSpread + 2.0f * (y - s.pinchAnchor.y));
        // The anchor stays where the press was; only the spread follows the mouse. Dragging up by
        // 30 widens it by 60, and the floor of 20 keeps the fingers from crossing.
        PushPinch(s.pinchAnchor, spread, RawType::Move, kPinchA, kPinchB);
    } else {
        Push(RawType::Move, kMouseId, x, y);
    }
}

void Input::FeedMouseUp(float x, float y)
{
    State& s = S();
    s.mouse = {x, y};
    if (!s.mouseDown) return;
    s.mouseDown = false;
    if (s.mousePinch) {
        // Same formula as for moves, so the fingers lift where the last mouse position puts them.
        const float spread = std::max(20.0f, kPinchStartSpread + 2.0f * (y - s.pinchAnchor.y));
        PushPinch(s.pinchAnchor, spread, RawType::Up, kPinchA, kPinchB);
        s.mousePinch = false;
    } else {
        Push(RawType::Up, kMouseId, x, y);
    }
}

void Input::FeedWheel(float x, float y, float notches)
{
    State& s = S();
    s.mouse = {x, y};
    if (s.mouseDown) return;  // a held button owns the pointer
    // A running pinch keeps its centre, so extra notches change the spread without shifting the
    // gesture sideways.
    if (!s.wheel.active) s.wheel.pendingAnchor = {x, y};
    s.wheel.pending = true;
    // Notches add up until the next frame: fed 1, 1 and -1, the pinch sees 1.
    s.wheel.pendingNotches += notches;
}

// Queued like the pointer events, so presses fed before it are canceled and presses fed after it
// are not.
void Input::FeedCancelAll() { S().raw.push_back({RawType::CancelAll, 0, 0, 0}); }
void Input::FeedBack() { S().backQueued = true; }
void Input::FeedText(const std::string& utf8) { S().textQueued += utf8; }
void Input::FeedKey(Key key) { S().keysQueued.push_back(key); }

void Input::BeginFrame()
{
    State& s = S();
    // Touches that ended last frame are gone; the rest start the frame stationary.
    std::erase_if(s.tracked, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TrackedTouch& t : s.tracked) {
        t.frameStart = t.touch.position;
        // A pending move back to the same spot counts as no movement, and the touch is reported as
        // Stationary.
        const bool moved = t.movePending && t.pendingPosition != t.touch.position;
        if (t.movePending) t.touch.position = t.pendingPosition;
        // A lift wins over a cancel when both arrived during the touch's first frame.
        if (t.endNextFrame) t.touch.phase = TouchPhase::Ended;
        else if (t.cancelNextFrame) t.touch.phase = TouchPhase::Canceled;
        else t.touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        t.endNextFrame = t.cancelNextFrame = t.movePending = false;
    }
    // Must come before the queue is taken, so that the wheel's events apply in this frame.
    StepWheel();
    std::vector<RawEvent> raw;
    raw.swap(s.raw);
    for (const RawEvent& e : raw) Apply(e);

    s.touches.clear();
    for (TrackedTouch& t : s.tracked) {
        // Covers the whole frame, not the last event: moves from x = 10 to 14 and then 19 give 9.
        // A new touch reports zero.
        t.touch.deltaPosition = t.touch.phase == TouchPhase::Began ? Vector2{} : t.touch.position - t.frameStart;
        s.touches.push_back(t.touch);
    }

    // The swap publishes the queued text, and the clear then discards last frame's, so typed text
    // is visible for exactly one frame. Keys work the same way.
    s.text.swap(s.textQueued);
    s.textQueued.clear();
    s.keys.swap(s.keysQueued);
    s.keysQueued.clear();
    s.back = s.backQueued;
    s.backQueued = false;
    // Raised last, so listeners see the finished touches, text and keys of this frame.
    if (s.back) OnBackEvent().Invoke();
}

void Input::Reset()
{
    // Live touches and queued events are dropped without an Ended or Canceled phase.
    S() = State{};
    OnBackEvent().Clear();
}

}  // namespace eng
