// Reference counting and the per-frame autorelease pool.
//
// Every engine object derives from Ref. A new object starts with one reference;
// `create()` factories hand that reference to the autorelease pool, so an object
// nobody retains by the end of the frame is freed when the director drains the pool.
//
//   auto* sprite = Sprite::create("a.png");   // count 1, owned by the pool
//   layer->addChild(sprite);                  // count 2, the layer retains it
//   // end of frame: the pool releases once, the layer keeps it alive
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnel {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none are left.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return referenceCount_; }

private:
    uint32_t referenceCount_ = 1;
};

// Objects whose release is deferred to the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void addObject(Ref* object);
    // Releases every pooled object once (objects pooled while draining wait for the next drain).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Hands a freshly allocated object to the pool when its set-up succeeded; frees it and gives null otherwise.
//   return autoreleaseIfInitialised(sprite, sprite->initWithFile(file));
template <typename T>
T* autoreleaseIfInitialised(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Allocates T, runs its init step with the arguments and autoreleases it; null when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace tarnel
