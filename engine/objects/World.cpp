/*
 * Drives the object tree through its life: activation, the per-frame Start and Update phases,
 * copying and destruction. One file-local WorldState holds the roots, the live components, the
 * Start queue and the pending destroys. Hierarchy changes end in UpdateActivation, which cascades
 * down to GoLive and GoDormant, and these fill and empty the live list that the frame phases walk.
 * Component callbacks can change the tree in the middle of such a walk, so the cascades work on
 * snapshots of Refs and test the flags again after callbacks.
 */
#include "engine/objects/World.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/CloneContext.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <typeinfo>

namespace eng {
namespace {

struct PendingDestroy {
    Object* object;
    // Shared with the object and outlives it, so a queue entry can be tested after its object has
    // been freed.
    std::shared_ptr<const detail::ObjectLife> life;
    double due;
};

// A component in `live` stores its own index in mUpdateSlot, and liveHoles counts the null
// entries. Code that moves or clears an entry must keep all three in step.
struct WorldState {
    std::vector<GameObject*> roots;
    std::vector<Component*> live;
    size_t liveHoles = 0;
    int iterating = 0;
    std::vector<Component*> startQueue;
    std::vector<PendingDestroy> pending;
    int objectCount = 0;
};

WorldState s_world;

const bool s_registered = StaticState::Register([] { World::DestroyAll(); }, -100);

} // namespace

// Slides the survivors down over the holes, keeping their order and rewriting their slots: [A,
// null, B] becomes [A, B] and B's slot goes from 2 to 1. Does nothing during a walk, where moving
// entries under the loop index would make it skip some.
void World::CompactLive()
{
    if (s_world.liveHoles == 0 || s_world.iterating > 0)
        return;
    auto& live = s_world.live;
    size_t out = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        if (!live[i])
            continue;
        live[out] = live[i];
        live[out]->mUpdateSlot = static_cast<int>(out);
        ++out;
    }
    live.resize(out);
    s_world.liveHoles = 0;
}

namespace {

// Walks by index and reads the size anew each time, because a callback may append to the list and
// reallocate it. Components that go live during the walk are therefore visited in it too. Raising
// `iterating` keeps CompactLive from moving entries meanwhile.
template <typename Fn>
void ForEachLive(Fn&& fn)
{
    ++s_world.iterating;
    auto& live = s_world.live;
    for (size_t i = 0; i < live.size(); ++i)
        if (Component* c = live[i])
            fn(c);
    --s_world.iterating;
}

// Callbacks may add or remove components, which would upset a walk over the object's own list. A
// destroyed entry reads null in the snapshot, and one added later is not in it.
std::vector<Ref<Component>> SnapshotComponents(const GameObject* go)
{
    std::vector<Ref<Component>> out;
    out.reserve(static_cast<size_t>(go->componentCount()));
    for (int i = 0; i < go->componentCount(); ++i)
        out.emplace_back(go->ComponentAt(i));
    return out;
}

std::vector<Ref<GameObject>> SnapshotChildren(const GameObject* go)
{
    std::vector<Ref<GameObject>> out;
    out.reserve(go->children().size());
    for (GameObject* child : go->children())
        out.emplace_back(child);
    return out;
}

} // namespace

// ---- Object statics ---------------------------------------------------------------------------

void Object::Destroy(Object* object, float delay)
{
    if (object)
        World::QueueDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object)
{
    if (!object || !object->IsAlive())
        return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        World::DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        World::DestroyComponentNow(c);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays)
{
    if (!original || !original->IsAlive()) {
        Log::Error("[Object::Instantiate] the object to copy is null or destroyed");
        return nullptr;
    }
    GameObject* copy = nullptr;
    {
        // Remapping must be finished before Attach below, which may run Awake and OnEnable on the
        // copy; they would otherwise see references into the original tree.
        CloneContext ctx;
        copy = World::CloneTree(original, ctx);
        ctx.RemapAndFinish();
    }
    copy->mName = original->mName + "(Clone)";
    Transform* t = copy->transform();
    const Transform* src = original->transform();
    // A copy without a parent also keeps the world position and rotation. An original at local x =
    // 2 under an unrotated, unscaled parent at x = 10 gives a root copy at 12, not at 2.
    const bool keepWorld = (parent == nullptr) || worldPositionStays;
    // Read before Attach, since callbacks run from there may move the original.
    const Vector3 worldPos = src->position();
    const Vector3 worldEuler = src->eulerAngles();
    World::Attach(copy, parent ? parent->gameObject() : nullptr);
    if (keepWorld) {
        t->SetEulerAngles(worldEuler);
        t->SetPosition(worldPos);
    }
    return copy;
}

// ---- World ------------------------------------------------------------------------------------

const std::vector<GameObject*>& World::roots() { return s_world.roots; }

// A plain name is searched depth first in each root's tree; a path such as "Canvas/Panel/Button"
// picks roots named "Canvas" and looks up "Panel/Button" below them. Only objects active in the
// hierarchy are returned, and assets are passed over.
GameObject* World::Find(std::string_view nameOrPath)
{
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* root : s_world.roots) {
        if (root->isAsset() || root->mDestroying)
            continue;
        if (slash == std::string_view::npos) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* go = stack.back();
                stack.pop_back();
                if (go->activeInHierarchy() && go->name() == nameOrPath)
                    return go;
                // Pushed in reverse so that the first child is popped, and so searched, first.
                for (auto it = go->children().rbegin(); it != go->children().rend(); ++it)
                    stack.push_back(*it);
            }
        } else if (root->name() == first) {
            GameObject* go = root->Find(nameOrPath.substr(slash + 1));
            if (go && go->activeInHierarchy())
                return go;
        }
    }
    return nullptr;
}

void World::LoadEmptyScene()
{
    const std::vector<GameObject*> roots = s_world.roots;
    // Held as Refs because the callbacks of one root may destroy another one on the list.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* root : roots)
        if (!root->mPersistent && !root->mIsAsset)
            doomed.emplace_back(root);
    for (auto& r : doomed)
        if (GameObject* go = r.Get())
            DestroyObjectNow(go);
}

void World::DestroyAll()
{
    // OnDestroy may create objects; a few passes settle that.
    for (int pass = 0; pass < 8 && !s_world.roots.empty(); ++pass) {
        // Unlike LoadEmptyScene, this takes persistent objects and assets as well.
        std::vector<Ref<GameObject>> doomed(s_world.roots.begin(), s_world.roots.end());
        for (auto& r : doomed)
            if (GameObject* go = r.Get())
                DestroyObjectNow(go);
    }
    if (!s_world.roots.empty())
        Log::Error("[World::DestroyAll] objects keep being created while destroying");
    s_world.pending.clear();
    s_world.startQueue.clear();
    CompactLive();
}

void World::RunStarts()
{
    CompactLive();
    while (!s_world.startQueue.empty()) {
        std::vector<Component*> batch;
        // A Start that makes more components live adds them to the emptied queue, and the outer
        // loop starts them within the same call.
        batch.swap(s_world.startQueue);
        for (Component* c : batch) {
            if (!c)
                continue;
            // Cleared even when Start is not run: a component that went dormant while queued can
            // then queue again the next time it goes live.
            c->mStartQueued = false;
            if (c->mLive && !c->mStarted && !c->mDestroying) {
                // Set before the call, so that being disabled and enabled again inside Start does
                // not queue a second one.
                c->mStarted = true;
                c->Start();
            }
        }
    }
}

void World::RunUpdates()
{
    // A component that goes live during this pass is reached by the walk but has not started yet,
    // so its first Update waits until RunStarts has handled it.
    ForEachLive([](Component* c) {
        if (c->mStarted)
            c->Update();
    });
    CompactLive();
}

void World::RunLateUpdates()
{
    ForEachLive([](Component* c) {
        if (c->mStarted)
            c->LateUpdate();
    });
    CompactLive();
}

void World::FlushDestroyQueue()
{
    const double now = Time::timeAsDouble();
    // Due entries are taken out before any is destroyed, because OnDestroy may queue more; later
    // passes look at those. The limit of 16 ends a chain that keeps feeding itself, and what is
    // left stays queued for the next call.
    for (int pass = 0; pass < 16 && !s_world.pending.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        auto& pending = s_world.pending;
        for (size_t i = 0; i < pending.size();) {
            if (!pending[i].life->alive) {
                pending.erase(pending.begin() + static_cast<long>(i));
            } else if (pending[i].due <= now + 1e-6) { // slack for the sums of 1/60 s steps
                due.push_back(pending[i]);
                pending.erase(pending.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        if (due.empty())
            break;
        // Tested again here because an earlier entry may have destroyed this object, as its parent
        // or as a duplicate entry for the same object.
        for (const PendingDestroy& p : due)
            if (p.life->alive)
                Object::DestroyImmediate(p.object);
    }
}

void World::BroadcastApplicationFocus(bool hasFocus)
{
    // Holes in the list become null Refs and are skipped below. Components that go live during the
    // broadcast miss it, while those that have not started yet still receive it.
    std::vector<Ref<Component>> targets(s_world.live.begin(), s_world.live.end());
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->mLive)
            c->OnApplicationFocus(hasFocus);
}

void World::BroadcastApplicationPause(bool paused)
{
    std::vector<Ref<Component>> targets(s_world.live.begin(), s_world.live.end());
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->mLive)
            c->OnApplicationPause(paused);
}

void World::BroadcastApplicationQuit()
{
    std::vector<Ref<Component>> targets(s_world.live.begin(), s_world.live.end());
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->mLive)
            c->OnApplicationQuit();
}

// Transforms are not counted, since GoLive gives them no slot.
int World::liveComponentCount() { return static_cast<int>(s_world.live.size() - s_world.liveHoles); }
int World::objectCount() { return s_world.objectCount; }

// ---- hierarchy ----------------------------------------------------------------------------------

void World::Attach(GameObject* go, GameObject* parent, int index)
{
    // A negative or too large index appends: among three siblings, -1 and 3 both put the object
    // last, while 1 puts it second.
    auto& list = parent ? parent->mChildren : s_world.roots;
    if (index < 0 || index >= static_cast<int>(list.size()))
        list.push_back(go);
    else
        list.insert(list.begin() + index, go);
    go->mParent = parent;
    ++s_world.objectCount;
    // Comes last, so that Awake and OnEnable find the object already linked to its parent and
    // counted.
    UpdateActivation(go);
}

void World::Detach(GameObject* go)
{
    auto& list = go->mParent ? go->mParent->mChildren : s_world.roots;
    const auto it = std::find(list.begin(), list.end(), go);
    if (it != list.end()) {
        list.erase(it);
        --s_world.objectCount;
    }
    go->mParent = nullptr;
}

void World::Reparent(GameObject* go, GameObject* parent, int index)
{
    // Under the same parent only the order changes, with no callbacks. The index applies to the
    // list after removal: moving A in [A, B, C] to 1 gives [B, A, C].
    if (go->mParent == parent) {
        auto& list = parent ? parent->mChildren : s_world.roots;
        const auto it = std::find(list.begin(), list.end(), go);
        if (it == list.end())
            return;
        list.erase(it);
        if (index < 0 || index >= static_cast<int>(list.size()))
            list.push_back(go);
        else
            list.insert(list.begin() + index, go);
        return;
    }
    Detach(go);
    // Cleared before Attach, so callbacks run from there already see a normal object. A root asset
    // given a null parent again takes the early return above and keeps its mark.
    if (!parent)
        go->mIsAsset = false;
    Attach(go, parent, index);
}

void World::UpdateActivation(GameObject* go)
{
    const bool shouldBeActive = go->mActiveSelf && go->ParentActive() && !go->mDestroying;
    if (shouldBeActive && !go->mActiveInHierarchy)
        Activate(go);
    else if (!shouldBeActive && go->mActiveInHierarchy)
        Deactivate(go);
}

// Wakes the object's own components before its children. The flag is raised first because
// WakeComponent reads it after Awake, and it is tested again on each step since a callback may
// switch the object off.
void World::Activate(GameObject* go)
{
    go->mActiveInHierarchy = true;
    for (auto& ref : SnapshotComponents(go)) {
        Component* c = ref.Get();
        if (c && go->mActiveInHierarchy && !c->mDestroying)
            WakeComponent(c);
    }
    for (auto& ref : SnapshotChildren(go)) {
        GameObject* child = ref.Get();
        // An earlier callback may have moved this child elsewhere or activated it already.
        if (child && child->mParent == go && go->mActiveInHierarchy && child->mActiveSelf && !child->mActiveInHierarchy
            && !child->mDestroying)
            Activate(child);
    }
}

void World::Deactivate(GameObject* go)
{
    go->mActiveInHierarchy = false;
    for (auto& ref : SnapshotComponents(go)) {
        Component* c = ref.Get();
        if (!c)
            continue;
        if (c->mLive)
            GoDormant(c);
        if (c->mTaskCount > 0)
            TaskScheduler::StopAllFor(c);
    }
    for (auto& ref : SnapshotChildren(go)) {
        GameObject* child = ref.Get();
        // If an OnDisable switched this object back on, its children must not be taken down any
        // more.
        if (child && child->mParent == go && child->mActiveInHierarchy && !go->mActiveInHierarchy)
            Deactivate(child);
    }
}

void World::WakeComponent(Component* c)
{
    if (!c->mAwoken) {
        // Set before the call, so a nested activation from inside Awake cannot run it twice.
        c->mAwoken = true;
        Ref<Component> keep(c);
        c->Awake();
        // Awake may destroy the component or switch its object off. In the second case OnEnable
        // waits for the next activation, which skips Awake.
        if (!keep || !c->mGameObject->mActiveInHierarchy)
            return;
    }
    if ((c->mEnabled || c->mIsTransform) && !c->mLive && !c->mDestroying)
        GoLive(c);
}

void World::GoLive(Component* c)
{
    c->mLive = true;
    // Transforms get the live flag and OnEnable, but neither an update slot nor a Start.
    if (!c->mIsTransform) {
        c->mUpdateSlot = static_cast<int>(s_world.live.size());
        s_world.live.push_back(c);
        if (!c->mStarted && !c->mStartQueued) {
            c->mStartQueued = true;
            s_world.startQueue.push_back(c);
        }
    }
    c->OnEnable();
}

void World::GoDormant(Component* c)
{
    c->mLive = false;
    if (c->mUpdateSlot >= 0) {
        // Nulled rather than erased, because erasing would shift the slots of the components
        // behind it. With 65 holes, a list of 129 slots is compacted at once (130 > 129) and one
        // of 130 is left for later.
        s_world.live[static_cast<size_t>(c->mUpdateSlot)] = nullptr;
        ++s_world.liveHoles;
        c->mUpdateSlot = -1;
        // Compacting here would make a cascade over many components quadratic; the frame
        // phases compact once, and early when holes pile up.
        if (s_world.liveHoles > 64 && s_world.liveHoles * 2 > s_world.live.size())
            CompactLive();
    }
    c->OnDisable();
}

// ---- destruction --------------------------------------------------------------------------------

namespace {

// Only collects the tree, parents before children; the caller sets the flags.
void MarkDestroying(GameObject* go, std::vector<GameObject*>& order)
{
    order.push_back(go);
    for (GameObject* child : go->children())
        MarkDestroying(child, order);
}

} // namespace

// Works in stages over the whole tree: deactivate, flag, run OnDestroy, mark dead, then unlink and
// free. A nested call for an object already flagged returns at once and leaves the work to the
// outer one.
void World::DestroyObjectNow(GameObject* go)
{
    if (go->mDestroying)
        return;
    Ref<GameObject> keep(go);
    if (go->mActiveInHierarchy)
        Deactivate(go); // before marking, so OnDisable sees a normal world
    if (!keep || go->mDestroying)
        return;
    std::vector<GameObject*> order;
    MarkDestroying(go, order);
    // The whole tree is flagged before the first OnDestroy, so no callback can reactivate part of
    // it or start destroying it a second time.
    for (GameObject* o : order)
        o->mDestroying = true;
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o)
            continue;
        for (auto& cref : SnapshotComponents(o)) {
            Component* c = cref.Get();
            if (!c)
                continue;
            if (c->mLive)
                GoDormant(c);
            if (c->mTaskCount > 0)
                TaskScheduler::StopAllFor(c);
            // A component that was never awake gets no OnDestroy. The flag goes up before the call
            // to keep a nested destroy from repeating it.
            if (c->mAwoken && !c->mDestroying) {
                c->mDestroying = true;
                c->OnDestroy();
            }
            c->mDestroying = true;
        }
    }
    if (!keep)
        return;
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o)
            continue;
        for (int i = 0; i < o->componentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (c->mTaskCount > 0)
                TaskScheduler::StopAllFor(c);
            if (c->mStartQueued)
                std::replace(s_world.startQueue.begin(), s_world.startQueue.end(), c, static_cast<Component*>(nullptr));
        }
        // Detach below takes off one for the top object, so only the others are subtracted here: a
        // tree of three loses two here and one there.
        s_world.objectCount -= (o == go) ? 0 : 1;
        // Done for the whole tree before anything is freed, so Refs to its objects already read
        // null while destructors run.
        o->MarkDead();
        for (int i = 0; i < o->componentCount(); ++i)
            o->ComponentAt(i)->MarkDead();
    }
    Detach(go);
    delete go;
}

void World::DestroyComponentNow(Component* c)
{
    if (c->mDestroying)
        return;
    if (c->mIsTransform) {
        Log::Error("[Object::Destroy] a Transform cannot be destroyed on its own; destroy its GameObject: "
                   + c->mGameObject->name());
        return;
    }
    Ref<Component> keep(c);
    if (c->mLive)
        GoDormant(c);
    if (!keep || c->mDestroying)
        return;
    // From here on the GetComponent family no longer finds it, even from its own OnDestroy.
    c->mDestroying = true;
    if (c->mTaskCount > 0)
        TaskScheduler::StopAllFor(c);
    if (c->mAwoken)
        c->OnDestroy();
    if (!keep)
        return;
    // A second sweep, for tasks that OnDestroy itself may have started.
    if (c->mTaskCount > 0)
        TaskScheduler::StopAllFor(c);
    if (c->mStartQueued)
        std::replace(s_world.startQueue.begin(), s_world.startQueue.end(), c, static_cast<Component*>(nullptr));
    GameObject* go = c->mGameObject;
    // Looked up only now, because the callbacks may have changed the component list.
    const int index = go->IndexOfComponent(c);
    c->MarkDead();
    if (index >= 0)
        go->mComponents.erase(go->mComponents.begin() + index);
}

void World::QueueDestroy(Object* object, float delay)
{
    if (!object->IsAlive())
        return;
    // A negative delay counts as zero. An object may be queued twice: with entries due at 10 and
    // 10.5, the first destroys it and the flush drops the second by its life record.
    s_world.pending.push_back({object, object->life(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

// ---- copying ------------------------------------------------------------------------------------

GameObject* World::CloneTree(const GameObject* original, CloneContext& ctx)
{
    // Made without a Transform because the original's is copied below like any other component.
    // Nothing is woken while the tree is built.
    auto* go = new GameObject(original->mName, false);
    go->mActiveSelf = original->mActiveSelf;
    ctx.Map(original, go);
    for (const auto& source : original->mComponents) {
        if (source->mDestroying)
            continue;
        if (!source->mClone) {
            const Component& uncopied = *source;
            Log::Error(std::string("[Object::Instantiate] component cannot be copied (no copy constructor): ")
                       + typeid(uncopied).name() + " on " + original->GetPath());
            continue;
        }
        Component* copy = source->mClone(*source);
        copy->mGameObject = go;
        // Lets the copy be instantiated in its turn.
        copy->mClone = source->mClone;
        if (source.get() == original->mTransform)
            go->mTransform = static_cast<Transform*>(copy);
        go->mComponents.emplace_back(copy);
        ctx.Map(source.get(), copy);
    }
    // Reached when the original's Transform could not be copied. A plain one with default values
    // takes its place at the front of the list.
    if (!go->mTransform) {
        auto t = std::make_unique<Transform>();
        t->mGameObject = go;
        t->mClone = &detail::CloneComponent<Transform>;
        go->mTransform = t.get();
        go->mComponents.insert(go->mComponents.begin(), std::move(t));
    }
    for (const GameObject* child : original->mChildren) {
        if (child->mDestroying)
            continue;
        GameObject* c = CloneTree(child, ctx);
        // Linked directly instead of through Attach, which would run Awake on a half-built tree.
        // Attach counts only the top object, so the children are counted here.
        c->mParent = go;
        go->mChildren.push_back(c);
        ++s_world.objectCount;
    }
    return go;
}

} // namespace eng
