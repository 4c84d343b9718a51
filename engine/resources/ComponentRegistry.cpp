/*
 * Maps component type names to builder functions in one process-wide table. It takes no lock, so
 * callers must not change it while another thread uses it.
 */
#include "engine/resources/ComponentRegistry.h"

#include <map>
#include <mutex>

namespace eng {
namespace {

// Created on first use, so static initialisers in other files can register before this file's own
// have run.
std::map<std::string, ComponentRegistry::Builder, std::less<>>& Builders()
{
    static std::map<std::string, ComponentRegistry::Builder, std::less<>> builders;
    return builders;
}

} // namespace

void ComponentRegistry::Register(std::string_view typeName, Builder builder)
{
    // Registering a name again replaces its builder.
    Builders().insert_or_assign(std::string(typeName), std::move(builder));
}

bool ComponentRegistry::Has(std::string_view typeName) { return Builders().find(typeName) != Builders().end(); }

// The pointer refers into the table and stays valid until that name is unregistered.
const ComponentRegistry::Builder* ComponentRegistry::Find(std::string_view typeName)
{
    const auto it = Builders().find(typeName);
    return it == Builders().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames()
{
    std::vector<std::string> out;
    for (const auto& [name, builder] : Builders())
        out.push_back(name);
    return out;
}

void ComponentRegistry::Unregister(std::string_view typeName)
{
    const auto it = Builders().find(typeName);
    if (it != Builders().end())
        Builders().erase(it);
}

} // namespace eng
