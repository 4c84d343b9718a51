#pragma once
// Component types that templates can name, by type name. Each library registers its types once at
// start-up (an explicit call from the app or a test, not a static initializer: static libraries
// drop unreferenced initializers). The registry is configuration, not game state: StaticState
// resets leave it alone.
#include "engine/objects/GameObject.h"
#include "engine/resources/FieldReader.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ComponentRegistry {
public:
    // Adds the component to `go` and reads its fields.
    using Builder = std::function<void(GameObject& go, const FieldReader& fields)>;

    static void Register(std::string_view typeName, Builder builder);
    template <typename T>
    static void Register(std::string_view typeName, std::function<void(T&, const FieldReader&)> readFields)
    {
        Register(typeName, [readFields = std::move(readFields)](GameObject& go, const FieldReader& fields) {
            T* component = go.AddComponent<T>();
            if (readFields)
                readFields(*component, fields);
        });
    }
    static bool Has(std::string_view typeName);
    static const Builder* Find(std::string_view typeName);
    static std::vector<std::string> TypeNames();
    static void Unregister(std::string_view typeName);
};

} // namespace eng
