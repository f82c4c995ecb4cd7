#include "ScreenHandles.h"

#include <algorithm>
#include <vector>

#include "tarnel/base/Ref.h"
#include "tarnel/scene/Node.h"

namespace screen_handles {
namespace {

class HandleKeeper;

// One widget a screen published in one handle.
struct Slot {
    void* handle = nullptr;
    void* value = nullptr;  // compared, never used: it may be gone once withdrawn
    Writer write = nullptr;
    Reader read = nullptr;
};

// What is published now, oldest first: the fallback of a handle is its latest entry.
struct Entry {
    HandleKeeper* keeper = nullptr;
    Slot slot;
};
// Never destroyed: screens are freed with the director at exit, after function statics go.
std::vector<Entry>& published() {
    static auto* entries = new std::vector<Entry>();
    return *entries;
}

void forget(const HandleKeeper* keeper, const void* handle) {
    auto& entries = published();
    std::erase_if(entries, [&](const Entry& e) { return e.keeper == keeper && e.slot.handle == handle; });
}

void remember(HandleKeeper* keeper, const Slot& slot) {
    forget(keeper, slot.handle);
    published().push_back(Entry{keeper, slot});
}

// The handle leaves `slot`'s widget: it goes to the latest other publisher, or to null.
void handBack(const Slot& slot) {
    if (slot.read(slot.handle) != slot.value) return;  // someone else's already
    const auto& entries = published();
    const auto latest = std::find_if(entries.rbegin(), entries.rend(),
                                     [&](const Entry& e) { return e.slot.handle == slot.handle; });
    slot.write(slot.handle, latest == entries.rend() ? nullptr : latest->slot.value);
}

// An invisible child of the screen that follows the screen's life: it publishes again when
// the screen enters and withdraws when it leaves or is freed.
class HandleKeeper : public tarnel::Node {
public:
    static constexpr int kTag = 0x4A4E444C;

    static HandleKeeper* of(tarnel::Node* screen, bool create) {
        if (auto* keeper = dynamic_cast<HandleKeeper*>(screen->getChildByTag(kTag))) return keeper;
        if (!create) return nullptr;
        auto* keeper = tarnel::createAutoreleased<HandleKeeper>();
        if (keeper) screen->addChild(keeper, 0, kTag);
        return keeper;
    }

    ~HandleKeeper() override { withdrawAll(); }

    void publish(const Slot& slot) {
        const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.handle == slot.handle; });
        if (it != slots_.end()) {
            *it = slot;
        } else {
            slots_.push_back(slot);
        }
        remember(this, slot);
        slot.write(slot.handle, slot.value);
    }

    void withdraw(void* handle) {
        const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.handle == handle; });
        if (it == slots_.end()) return;
        const Slot slot = *it;
        slots_.erase(it);
        forget(this, handle);
        handBack(slot);
    }

    void onEnter() override {
        tarnel::Node::onEnter();
        for (const Slot& slot : slots_) {
            remember(this, slot);
            slot.write(slot.handle, slot.value);
        }
    }

    void onExit() override {
        withdrawAll();
        tarnel::Node::onExit();
    }

private:
    void withdrawAll() {
        for (const Slot& slot : slots_) forget(this, slot.handle);
        for (const Slot& slot : slots_) handBack(slot);
    }

    std::vector<Slot> slots_;  // kept through an exit, for a screen that enters again
};

}  // namespace

void publish(tarnel::Node* screen, void* handle, void* value, Writer write, Reader read) {
    HandleKeeper* keeper = HandleKeeper::of(screen, true);
    const Slot slot{handle, value, write, read};
    if (!keeper) {
        write(handle, value);
        return;
    }
    keeper->publish(slot);
}

void withdraw(tarnel::Node* screen, void* handle) {
    if (!screen) return;
    if (HandleKeeper* keeper = HandleKeeper::of(screen, false)) keeper->withdraw(handle);
}

int publishers(const void* handle) {
    const auto& entries = published();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.slot.handle == handle; }));
}

}  // namespace screen_handles
