/*
 * Keeps objects alive by counting references, and lets a pool hold one reference until it is
 * cleared.
 */
#include "tarnel/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace tarnel {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain on a freed object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release on a freed object");
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // Swapped out first, because a release can run a destructor that autoreleases more objects;
    // those land in the emptied objects_ and wait for the next clear.
    draining.swap(objects_);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace tarnel
