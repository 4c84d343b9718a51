#pragma once

namespace eng {

// Registers the presentation layer's components with the template registry under the names
// scene templates use ("SpriteRenderer", "PolygonCollider2D", "Camera"), reading the fields the
// content pipeline writes. Call once at start-up, before the game's own types. Types already
// registered are left as they are.
class PresentationTypes {
public:
    static void Register();
};

}  // namespace eng
