/*
 * Gives each constructed or copied object its own id and life record, which its destructor marks
 * dead.
 */
#include "engine/objects/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<int> s_nextInstanceId{1};
}

Object::Object()
    : mLife(std::make_shared<detail::ObjectLife>()), mLifeView(mLife), mInstanceId(s_nextInstanceId++)
{
}

Object::Object(const Object&) : Object() {}

Object::~Object()
{
    mLife->alive = false;
}

} // namespace eng
