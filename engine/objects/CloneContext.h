#pragma once
// While Instantiate copies a tree, every Ref created or assigned is remembered here, so that
// references into the original tree can be pointed at the copies once the whole tree exists.
#include <unordered_map>
#include <unordered_set>

namespace eng {

class Object;
class RefBase;

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Current();

    void Remember(RefBase* ref) { mRefs.insert(ref); }
    void Forget(RefBase* ref) { mRefs.erase(ref); }
    void Map(const Object* original, Object* copy) { mCopies[original] = copy; }
    Object* CopyOf(const Object* original) const;

    // Points every remembered Ref that targets an original at its copy, and stops remembering.
    void RemapAndFinish();

private:
    std::unordered_set<RefBase*> mRefs;
    std::unordered_map<const Object*, Object*> mCopies;
    CloneContext* mPrevious;
    bool mFinished = false;
};

} // namespace eng
