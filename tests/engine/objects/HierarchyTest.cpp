/*
 * Builds small object trees and checks what cloning, references, transforms and re-parenting do to
 * them. No frame is advanced here, so what the tests see has happened inside the calls themselves.
 * Item holds references to an object, a transform and another component, plus a list, and counts
 * its Awake calls; the cloning tests use it to see how references are rebound and when a copy
 * wakes. Objects live in static engine state, so the fixture resets it around each test and the
 * bodies leave their objects behind.
 */
#include "engine/core/LogCapture.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/objects/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// awakeCount is a plain field like value, so Instantiate copies it too and a clone counts on from
// the original's number, not from zero.
struct Item : eng::Component {
    int value = 0;
    int awakeCount = 0;
    eng::Ref<eng::GameObject> buddy;
    eng::Ref<eng::Transform> anchor;
    eng::Ref<Item> peer;
    std::vector<eng::Ref<eng::GameObject>> list;

protected:
    void Awake() override { ++awakeCount; }
};

struct Marker : eng::Component {};

class HierarchyTest : public ::testing::Test {
protected:
    void SetUp() override { eng::StaticState::ResetAll(); }
    void TearDown() override { eng::StaticState::ResetAll(); }
};

// Allows a small difference per axis, since rotation and inverse transforms leave float rounding.
void ExpectNear(eng::Vector3 a, eng::Vector3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(HierarchyTest, InstantiateCopiesTheTreeAndRemapsInnerReferences)
{
    eng::GameObject* outside = eng::GameObject::Create("Outside");
    eng::GameObject* root = eng::GameObject::Create("Scene");
    eng::GameObject* child = eng::GameObject::Create("Lamp", root);
    eng::GameObject* hidden = eng::GameObject::Create("Hidden", child);
    hidden->SetActive(false);
    Item* rootItem = root->AddComponent<Item>();
    Item* childItem = child->AddComponent<Item>();
    rootItem->value = 7;
    rootItem->buddy = child;
    rootItem->anchor = outside->transform();
    rootItem->peer = childItem;
    // The three entries cover the cases of remapping: a descendant, an object outside the tree and
    // the root itself. In the copy they become the new Hidden, the same Outside and the clone's
    // root.
    rootItem->list = {hidden, outside, root};
    child->transform()->SetLocalPosition({5, 6, 1});

    eng::GameObject* copy = eng::Object::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Scene(Clone)");
    Item* copyItem = copy->GetComponent<Item>();
    ASSERT_NE(copyItem, nullptr);
    EXPECT_NE(copyItem, rootItem);
    EXPECT_EQ(copyItem->value, 7);
    // The original woke once when it was added, so its count is 1; the copy takes over that 1 and
    // its own Awake makes it 2.
    EXPECT_EQ(copyItem->awakeCount, rootItem->awakeCount + 1); // fields are copied, then it wakes
    eng::GameObject* copyChild = copy->Find("Lamp");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_NE(copyChild, child);
    EXPECT_EQ(copyItem->buddy.Get(), copyChild);
    EXPECT_EQ(copyItem->peer.Get(), copyChild->GetComponent<Item>());
    EXPECT_EQ(copyItem->anchor.Get(), outside->transform()); // outside the tree: unchanged
    ASSERT_EQ(copyItem->list.size(), 3u);
    EXPECT_EQ(copyItem->list[0].Get(), copy->Find("Lamp/Hidden"));
    EXPECT_EQ(copyItem->list[1].Get(), outside);
    EXPECT_EQ(copyItem->list[2].Get(), copy);
    EXPECT_FALSE(copy->Find("Lamp/Hidden")->activeSelf());
    ExpectNear(copyChild->transform()->localPosition(), {5, 6, 1});
    // The original is untouched.
    EXPECT_EQ(rootItem->buddy.Get(), child);
    EXPECT_EQ(rootItem->peer.Get(), childItem);
}

TEST_F(HierarchyTest, AnAssetNeverWakesButItsCopiesDo)
{
    eng::GameObject* asset = eng::GameObject::Create("Template");
    // Marked before Item is added, because AddComponent on an active scene object calls Awake at
    // once.
    asset->MarkAsAsset();
    Item* item = asset->AddComponent<Item>();
    EXPECT_TRUE(asset->activeSelf());
    EXPECT_FALSE(asset->activeInHierarchy());
    EXPECT_EQ(item->awakeCount, 0);
    EXPECT_EQ(eng::World::FindObjectOfType<Item>(true), nullptr); // assets are not part of the scene
    eng::GameObject* a = eng::Object::Instantiate(asset);
    eng::GameObject* b = eng::Object::Instantiate(asset);
    EXPECT_TRUE(a->activeInHierarchy());
    // The asset's count is still 0 when it is copied, so both copies reach 0 + 1 = 1. A 2 in b
    // would mean that waking a had changed the asset.
    EXPECT_EQ(a->GetComponent<Item>()->awakeCount, 1);
    EXPECT_EQ(b->GetComponent<Item>()->awakeCount, 1);
    EXPECT_EQ(item->awakeCount, 0);
    EXPECT_FALSE(a->isAsset());
}

TEST_F(HierarchyTest, AComponentThatCannotBeCopiedIsLeftOutWithALogLine)
{
    // The unique_ptr member deletes the implicit copy constructor, so this type cannot be cloned.
    struct Unique : eng::Component {
        std::unique_ptr<int> data = std::make_unique<int>(1);
    };
    eng::GameObject* go = eng::GameObject::Create("Holder");
    go->AddComponent<Unique>();
    go->AddComponent<Marker>();
    eng::LogCapture log(true);
    eng::GameObject* copy = eng::Object::Instantiate(go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
    // Marker was added after Unique and still arrives: one component that fails does not end the
    // copying.
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot be copied"), 1);
    EXPECT_EQ(eng::Object::Instantiate(static_cast<eng::GameObject*>(nullptr)), nullptr);
}

TEST_F(HierarchyTest, InstantiateOfAComponentReturnsItsCopy)
{
    eng::GameObject* parent = eng::GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    eng::GameObject* go = eng::GameObject::Create("Thing");
    go->transform()->SetLocalPosition({1, 2, 0});
    go->AddComponent<Marker>();
    Item* item = go->AddComponent<Item>();
    // Copying a component clones the object that owns it and returns the clone's component. The
    // local position is kept under the new parent, unlike SetParent's default: (1, 2, 0) under
    // (100, 0, 0) ends at world (101, 2, 0).
    Item* copy = eng::Object::Instantiate(item, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->parent(), parent);
    ExpectNear(copy->transform()->localPosition(), {1, 2, 0});
    ExpectNear(copy->transform()->position(), {101, 2, 0});
}

TEST_F(HierarchyTest, GetComponentInChildrenHonoursInactiveObjects)
{
    eng::GameObject* root = eng::GameObject::Create("Root");
    eng::GameObject* a = eng::GameObject::Create("A", root);
    eng::GameObject* b = eng::GameObject::Create("B", a);
    Item* deep = b->AddComponent<Item>();
    // B stays active itself; switching off its parent A is enough to hide it from the default
    // search, and passing true includes it again.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Item>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Item>(true), deep);
    EXPECT_EQ(root->GetComponentsInChildren<Item>(true).size(), 1u);
    a->SetActive(true);
    EXPECT_EQ(root->GetComponentInChildren<Item>(), deep);
    // The upward search starts at the component's own object, so it finds B's transform and not
    // A's.
    EXPECT_EQ(deep->GetComponentInParent<eng::Transform>(), b->transform());
    EXPECT_EQ(eng::World::FindObjectOfType<Item>(), deep);
    EXPECT_EQ(b->GetPath(), "Root/A/B");
}

TEST_F(HierarchyTest, RefReadsNullOnceTheTargetIsDestroyed)
{
    eng::GameObject* go = eng::GameObject::Create("A");
    Item* item = go->AddComponent<Item>();
    eng::Ref<Item> ref(item);
    // A Ref to a derived type converts to a Ref to its base and tracks the same target, so both go
    // null together.
    eng::Ref<eng::Component> base = ref;
    eng::Ref<eng::GameObject> goRef(go);
    EXPECT_EQ(ref.Get(), item);
    EXPECT_TRUE(base == ref);
    eng::Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(goRef.Get(), nullptr);
}

TEST_F(HierarchyTest, WorldTransformsFollowParents)
{
    eng::GameObject* parent = eng::GameObject::Create("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 1});
    eng::GameObject* child = eng::GameObject::Create("C", parent);
    child->transform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns by 90
    // degrees to (0, 2, 0) and moves to (10, 2, 0). The inverse calls undo this, the child's going
    // one step further to its own origin.
    ExpectNear(child->transform()->position(), {10, 2, 0});
    ExpectNear(child->transform()->InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({10, 2, 0}), {1, 0, 0});

    // Mirroring by a negative scale.
    parent->transform()->SetLocalEulerAngles({0, 0, 0});
    parent->transform()->SetLocalScale({-1, 1, 1});
    ExpectNear(child->transform()->position(), {9, 0, 0});

    // Re-parenting keeps the world position unless told otherwise.
    eng::GameObject* other = eng::GameObject::Create("O");
    other->transform()->SetLocalPosition({0, 5, 0});
    // World (9, 0, 0) less the new parent's (0, 5, 0) gives local (9, -5, 0).
    child->transform()->SetParent(other->transform());
    ExpectNear(child->transform()->position(), {9, 0, 0});
    ExpectNear(child->transform()->localPosition(), {9, -5, 0});
    // Passing false keeps the local numbers instead, so the child jumps in the world, here to 10 -
    // 9 = 1 on x.
    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {9, -5, 0});

    eng::LogCapture log(true);
    // Putting a parent under its own child would make a cycle, so the call is refused with one
    // logged error and the tree stays as it was.
    parent->transform()->SetParent(child->transform());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot become a child"), 1);
    EXPECT_EQ(child->parent(), parent);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates)
{
    struct Counter : eng::Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    eng::GameObject* off = eng::GameObject::Create("Off");
    off->SetActive(false);
    eng::GameObject* go = eng::GameObject::Create("Go");
    Counter* c = go->AddComponent<Counter>();
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(c->disables, 1);
    // A null parent makes the object a root again. AddComponent brought the first enable, and
    // leaving the inactive parent brings the second.
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(c->enables, 2);
}

TEST_F(HierarchyTest, SiblingOrder)
{
    eng::GameObject* root = eng::GameObject::Create("Root");
    eng::GameObject* a = eng::GameObject::Create("A", root);
    eng::GameObject* b = eng::GameObject::Create("B", root);
    eng::GameObject* c = eng::GameObject::Create("C", root);
    // The moves keep the relative order of the other children: A B C becomes C A B, then C B A,
    // and at the end B C A.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->children(), (std::vector<eng::GameObject*>{c, a, b}));
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->children(), (std::vector<eng::GameObject*>{c, b, a}));
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
}

TEST_F(HierarchyTest, ReplacingTheTransformKeepsItsValues)
{
    struct Rectish : eng::Transform {};
    eng::GameObject* go = eng::GameObject::Create("Ui");
    go->transform()->SetLocalPosition({3, 4, 0});
    eng::Ref<eng::Transform> old(go->transform());
    // Adding a type derived from Transform swaps it in for the current one: the local values move
    // over and the old component is destroyed, so raw pointers to it must not be kept.
    Rectish* r = go->AddComponent<Rectish>();
    EXPECT_EQ(go->transform(), r);
    EXPECT_FALSE(old);
    ExpectNear(r->localPosition(), {3, 4, 0});
    EXPECT_EQ(go->GetComponents<eng::Transform>().size(), 1u);
}

} // namespace
