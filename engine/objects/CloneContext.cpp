/*
 * Keeps a per-thread chain of clone contexts, linked through mPrevious, and finally points the
 * remembered Refs at the copies of their targets.
 */
#include "engine/objects/CloneContext.h"

#include "engine/objects/RefBase.h"

namespace eng {
namespace {
thread_local CloneContext* s_current = nullptr;
}

CloneContext::CloneContext() : mPrevious(s_current)
{
    s_current = this;
}

CloneContext::~CloneContext()
{
    if (!mFinished)
        s_current = mPrevious;
}

CloneContext* CloneContext::Current() { return s_current; }

Object* CloneContext::CopyOf(const Object* original) const
{
    const auto it = mCopies.find(original);
    return it == mCopies.end() ? nullptr : it->second;
}

void CloneContext::RemapAndFinish()
{
    // Popped first: were this context still current, Refs assigned below could be remembered into
    // mRefs during the iteration.
    s_current = mPrevious;
    mFinished = true;
    for (RefBase* ref : mRefs) {
        if (!ref->mObject)
            continue;
        if (Object* copy = CopyOf(ref->mObject))
            ref->Set(copy);
    }
    mRefs.clear();
}

} // namespace eng
