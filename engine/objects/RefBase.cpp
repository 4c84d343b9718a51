/*
 * Couples a raw target with its shared life record, so a handle can tell that its target is gone
 * without touching freed memory. While a CloneContext is current, handles that are copied, moved
 * or built from an object enrol themselves for remapping.
 */
#include "engine/objects/RefBase.h"

#include "engine/objects/CloneContext.h"

namespace eng {

RefBase::RefBase(Object* object)
{
    Set(object);
    Track();
}

RefBase::RefBase(const RefBase& other) : mObject(other.mObject), mLife(other.mLife)
{
    Track();
}

RefBase::RefBase(RefBase&& other) noexcept : mObject(other.mObject), mLife(std::move(other.mLife))
{
    other.mObject = nullptr;
    Track();
}

RefBase& RefBase::operator=(const RefBase& other)
{
    if (this == &other)
        return *this;
    mObject = other.mObject;
    mLife = other.mLife;
    Track();
    return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept
{
    mObject = other.mObject;
    mLife = std::move(other.mLife);
    other.mObject = nullptr;
    Track();
    return *this;
}

RefBase::~RefBase()
{
    // The context holds plain pointers to handles, so one that dies during a copy must be
    // withdrawn.
    if (CloneContext* ctx = CloneContext::Current())
        ctx->Forget(this);
}

void RefBase::Set(Object* object)
{
    mObject = object;
    if (object)
        mLife = object->life();
    else
        mLife.reset();
}

void RefBase::Track()
{
    if (CloneContext* ctx = CloneContext::Current())
        ctx->Remember(this);
}

} // namespace eng
