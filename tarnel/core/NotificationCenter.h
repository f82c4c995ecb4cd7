// Named notifications between parts of the game that do not know each other.
//
// Owned by the director. Observers are called in the order they were added; observers added
// while a notification is being posted hear only later ones, removed ones are not called again.
// Every post emits the trace line "notify NAME".
//
//   auto& center = Director::instance().getNotificationCenter();
//   center.addObserver(this, "photoSaved", [this](Ref* object) { showBadge(); });
//   center.postNotification("photoSaved");
//   center.removeAllObservers(this);   // before `this` goes away
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnel {

class Ref;

using NotificationCallback = std::function<void(Ref* object)>;

class NotificationCenter {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // One observer per (target, name): adding the same pair again is ignored.
    void addObserver(const void* target, const std::string& name, NotificationCallback callback);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    void removeAll();
    bool hasObserver(const void* target, const std::string& name) const;

    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* target = nullptr;
        std::string name;
        NotificationCallback callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace tarnel
