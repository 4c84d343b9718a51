#pragma once
// Builds an object tree from a template:
//   { "name": "...", "active": true,
//     "transform": { "position": [x,y,z], "rotation": [rx,ry,rz], "scale": [sx,sy,sz] },
//     "components": [ { "type": "SpriteRenderer", "fields": { ... } } ],
//     "children": [ ...same shape... ] }
// Every key is optional. The tree is built as an asset (inactive: no Awake runs) and the caller
// instantiates it. An unknown component type or a bad field is logged and skipped; text that is
// not a template gives null (logged).
#include "engine/resources/TemplateContext.h"

#include <string_view>

namespace eng {

class GameObject;

class TemplateBuilder {
public:
    static GameObject* BuildFromText(std::string_view json, TemplateContext& context);
    // json: a const nlohmann::json* (for callers that already parsed it).
    static GameObject* BuildFromJson(const void* json, TemplateContext& context);
};

} // namespace eng
