/*
 * Checks the order and timing of component callbacks, destruction, the clock and the frame hooks.
 * Recorder appends its tag and the callback's name to the global g_events, and tests compare that
 * list after driving the engine by Tick, RunFrames or Run, often clearing it so that a comparison
 * covers one step. Waking and enabling happen inside AddComponent or SetActive, while Start, the
 * updates and deferred destruction need a frame. World and clock are static, so the fixture resets
 * them around each test.
 */
#include "engine/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/objects/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

class Recorder : public eng::Component {
public:
    // The tag tells the objects apart in the shared list: with "a" the entries read a.Awake,
    // a.Start and so on.
    explicit Recorder(std::string tag = "r") : mTag(std::move(tag)) {}
    Recorder(const Recorder&) = default;
    // Runs inside Update, after the event is noted, so a test can destroy objects while the engine
    // is still updating components.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { g_events.push_back(mTag + "." + what); }
    std::string mTag;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        g_events.clear();
    }
    void TearDown() override { eng::StaticState::ResetAll(); }
    eng::Engine engine;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, RunsInOrderFromCreationToDestruction)
{
    eng::GameObject* go = eng::GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable"}));
    g_events.clear();
    // Start waits for the first frame and precedes Update in it; the second frame shows that it is
    // not repeated.
    engine.Tick();
    EXPECT_EQ(g_events, (Events{"a.Start", "a.Update", "a.LateUpdate"}));
    g_events.clear();
    engine.Tick();
    EXPECT_EQ(g_events, (Events{"a.Update", "a.LateUpdate"}));
    g_events.clear();
    eng::Object::Destroy(go);
    EXPECT_TRUE(go->IsAlive()); // takes effect at the end of the frame
    // The doomed object still gets its Update and LateUpdate in this frame before it is disabled
    // and destroyed.
    engine.Tick();
    EXPECT_EQ(g_events, (Events{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(eng::World::roots().size(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated)
{
    eng::GameObject* go = eng::GameObject::Create("A");
    // Deactivated before the component is added, as AddComponent would otherwise wake it at once.
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    engine.RunFrames(2);
    EXPECT_TRUE(g_events.empty());
    go->SetActive(true);
    EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable"}));
    engine.Tick();
    // Awake and Start are not repeated, so switching off and on again adds just OnDisable and
    // OnEnable.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ActivationCascadesOverChildrenThatAreActiveThemselves)
{
    eng::GameObject* root = eng::GameObject::Create("Root");
    eng::GameObject* child = eng::GameObject::Create("Child", root);
    eng::GameObject* off = eng::GameObject::Create("Off", child);
    off->SetActive(false);
    child->AddComponent<Recorder>("child");
    off->AddComponent<Recorder>("off");
    g_events.clear();

    // The component on off has never woken and its object's own flag is unset, so neither this
    // call nor the reactivation of root reaches it. It wakes once its own flag is set while its
    // ancestors are active.
    root->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_events, (Events{"child.OnDisable"}));
    g_events.clear();

    root->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());
    EXPECT_EQ(g_events, (Events{"child.OnEnable"}));
    g_events.clear();

    off->SetActive(true);
    EXPECT_EQ(g_events, (Events{"off.Awake", "off.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndStartWaitsForEnable)
{
    eng::GameObject* go = eng::GameObject::Create("A");
    Recorder* r = go->AddComponent<Recorder>("a");
    // AddComponent has already run Awake and OnEnable. Disabling before the first frame holds
    // Start back until the first frame after the component is enabled again.
    r->SetEnabled(false);
    engine.Tick();
    EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    g_events.clear();
    r->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(g_events, (Events{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdate)
{
    eng::GameObject* a = eng::GameObject::Create("A");
    eng::GameObject* b = eng::GameObject::Create("B");
    eng::GameObject* c = eng::GameObject::Create("C");
    Recorder* ra = a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    c->AddComponent<Recorder>("c");
    eng::Ref<eng::GameObject> refB(b), refC(c);
    // Gets the Start calls out of the way, so the next list holds updates and teardown alone.
    engine.Tick();
    g_events.clear();

    // a destroys b at the end of the frame, c at once, and itself at the end of the frame.
    ra->onUpdate = [&] {
        eng::Object::Destroy(refB.Get());
        eng::Object::DestroyImmediate(refC.Get());
        eng::Object::Destroy(ra->gameObject());
    };
    // The component on a updates first, in creation order. c is gone before its turn and never
    // notes c.Update, while b still gets both updates. At the end of the frame b goes before a,
    // the order in which Destroy was called.
    engine.Tick();
    EXPECT_FALSE(refC);
    EXPECT_FALSE(refB);
    EXPECT_EQ(g_events, (Events{"a.Update", "c.OnDisable", "c.OnDestroy", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                "b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
    engine.Tick();
    EXPECT_EQ(eng::World::roots().size(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject)
{
    eng::GameObject* go = eng::GameObject::Create("A");
    Recorder* r = go->AddComponent<Recorder>("a");
    eng::Ref<Recorder> ref(r);
    eng::Object::Destroy(r);
    engine.Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(g_events.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime)
{
    eng::GameObject* go = eng::GameObject::Create("A");
    eng::Ref<eng::GameObject> ref(go);
    // A frame lasts 1/60 s, so 0.5 s take 30 frames: after 29 about 0.483 s have passed and the
    // object lives, and the next frame destroys it.
    eng::Object::Destroy(go, 0.5f);
    engine.RunFrames(29);
    EXPECT_TRUE(ref);
    engine.Tick();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneChanges)
{
    eng::GameObject* keep = eng::GameObject::Create("Keep");
    eng::GameObject* child = eng::GameObject::Create("KeepChild", keep);
    // Keep has to survive along with the named child, since destroying a parent would take its
    // children with it.
    eng::Object::DontDestroyOnLoad(child); // marks its root
    eng::GameObject* scene = eng::GameObject::Create("Scene");
    scene->AddComponent<Recorder>("scene");
    eng::Ref<eng::GameObject> refKeep(keep), refScene(scene);
    eng::World::LoadEmptyScene();
    EXPECT_TRUE(refKeep);
    EXPECT_FALSE(refScene);
    EXPECT_EQ(g_events.back(), "scene.OnDestroy");
    EXPECT_EQ(eng::World::Find("KeepChild"), child);
}

TEST_F(LifecycleTest, FocusReachesLiveComponents)
{
    struct Focus : eng::Component {
        int gained = 0, lost = 0;
        void OnApplicationFocus(bool f) override { (f ? gained : lost)++; }
    };
    Focus* live = eng::GameObject::Create("A")->AddComponent<Focus>();
    eng::GameObject* offObject = eng::GameObject::Create("B");
    Focus* off = offObject->AddComponent<Focus>();
    offObject->SetActive(false);
    // A fresh engine counts as focused, so this first false is already a change. The component on
    // the inactive object gets no message.
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(false); // no change, no message
    engine.SetApplicationFocus(true);
    EXPECT_EQ(live->lost, 1);
    EXPECT_EQ(live->gained, 1);
    EXPECT_EQ(off->lost + off->gained, 0);
}

TEST_F(LifecycleTest, FixedStepClockAndTimeScale)
{
    engine.RunFrames(60);
    EXPECT_EQ(eng::Time::frameCount(), 60);
    EXPECT_NEAR(eng::Time::time(), 1.0, 1e-5);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 1.0, 1e-5);
    // At half scale a frame adds 1/120 s of game time, so 60 frames add 0.5 and reach 1.5, while
    // unscaled time gains a full second and reaches 2.0.
    eng::Time::SetTimeScale(0.5f);
    engine.RunFrames(60);
    EXPECT_NEAR(eng::Time::time(), 1.5, 1e-5);
    EXPECT_NEAR(eng::Time::unscaledTime(), 2.0, 1e-5);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 2.0, 1e-5);
    EXPECT_NEAR(eng::Time::deltaTime(), 1.0 / 120.0, 1e-6);
    EXPECT_NEAR(eng::Time::unscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    eng::StaticState::ResetAll();
    EXPECT_EQ(eng::Time::frameCount(), 0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(LifecycleTest, RunLoopsUntilQuit)
{
    struct Quitter : eng::Component {
        eng::Engine* engine = nullptr;
        void Update() override
        {
            // frameCount advances before Update, so it reads 25 during the 25th frame; that frame
            // still counts and Run returns 25.
            if (eng::Time::frameCount() == 25)
                engine->Quit();
        }
    };
    eng::GameObject::Create("Q")->AddComponent<Quitter>()->engine = &engine;
    EXPECT_EQ(engine.Run(), 25);
    EXPECT_TRUE(engine.quitRequested());
    eng::Engine other;
    int left = 10;
    // The condition is asked before a frame runs: it holds for left = 10 down to 1 and fails at 0,
    // which makes ten frames.
    EXPECT_EQ(other.Run([&] { return left-- > 0; }), 10);
}

TEST_F(LifecycleTest, FrameHooksRunAroundTheGameStep)
{
    std::vector<std::string> order;
    struct U : eng::Component {
        std::vector<std::string>* order = nullptr;
        void Update() override { order->push_back("update"); }
        void LateUpdate() override { order->push_back("late"); }
    };
    U* u = eng::GameObject::Create("U")->AddComponent<U>();
    u->order = &order;
    // Input and pointer dispatch come before Update, so components can react in the same frame;
    // rendering follows LateUpdate and shows the state that the frame ends with.
    engine.SetInputHook([&] { order.push_back("input"); });
    engine.SetPointerDispatchHook([&] { order.push_back("dispatch"); });
    engine.SetRenderHook([&] { order.push_back("render"); });
    engine.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "dispatch", "update", "late", "render"}));
}

} // namespace
