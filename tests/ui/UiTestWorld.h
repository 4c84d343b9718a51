#pragma once

// A fresh process state with a headless engine (1/60 s per frame) and a data folder of its own, for
// the screen framework tests. Screens are built by hand, only with the parts a test needs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

class UiWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        session = std::make_unique<eng::HeadlessSession>();
        canvasGo = eng::GameObject::Create("Canvas");
        canvasGo->AddComponent<eng::RectTransform>();
        canvasGo->AddComponent<eng::Canvas>();
        canvasGo->AddComponent<eng::CanvasScaler>();
    }
    void TearDown() override
    {
        eng::StaticState::ResetAll();
        session.reset();
    }

    void Frames(int n) { session->RunFrames(n); }
    void Seconds(float s) { session->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Runs frames until the predicate holds; false when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            session->RunFrames(1);
        }
        return done();
    }

    eng::RectTransform* Rect(const char* name, eng::Transform* parent)
    {
        return eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
    }
    eng::Image* ImageIn(const char* name, eng::Transform* parent)
    {
        eng::RectTransform* rt = Rect(name, parent);
        return rt->gameObject()->AddComponent<eng::Image>();
    }

    std::unique_ptr<eng::HeadlessSession> session;
    eng::GameObject* canvasGo = nullptr;
};

} // namespace uitest
