// An owning smart pointer for Ref objects: retains on copy, releases on reset.
//
//   RefPtr<Texture2D> keep(texture);   // the texture stays alive while `keep` does
#pragma once

#include <utility>

namespace tarnel {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset() {
        if (object_) std::exchange(object_, nullptr)->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    T* object_ = nullptr;
};

}  // namespace tarnel
