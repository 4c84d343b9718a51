#pragma once
// The game's single-instance classes keep a static pointer to their live instance, set when it is
// made (or woken) and cleared when that same instance goes. The pointer stays each class's own
// public member, under the name the rest of the game reads it by; this says how it is taken and
// given back, so that a copy made later, or an instance destroyed after another took over, never
// clears its successor's pointer.
//
//   void AdsManager::Awake()      { if (!eng::SingleInstance<AdsManager>::KeepFirst(instance, this)) { Destroy...; return; } }
//   void AdsManager::OnDestroy()  { eng::SingleInstance<AdsManager>::Release(instance, this); }

namespace eng {

template <class T>
class SingleInstance {
public:
    // The newest instance is the one the game talks to.
    static void Take(T*& slot, T* self) { slot = self; }

    // The first live instance stays: a later one (the copy a reloaded scene brings along) is told
    // false, and its caller removes it the way that class does.
    static bool KeepFirst(T*& slot, T* self)
    {
        if (slot && slot != self && slot->IsAlive())
            return false;
        slot = self;
        return true;
    }

    // Clears the pointer only while it still names this instance; true when it did.
    static bool Release(T*& slot, const T* self)
    {
        if (slot != self)
            return false;
        slot = nullptr;
        return true;
    }
};

} // namespace eng
