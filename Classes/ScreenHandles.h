// The game's global widget handles (spaSetting, P2_hint, level_particle, Multi, ...), kept so
// that none can outlive what it points at.
//
// A screen publishes each widget it owns through publishHandle instead of writing the global
// itself. The handle then points at the widget from now on and again whenever the screen
// becomes part of the running scene. When the screen leaves (its scene exits) or is freed, every
// handle still pointing at one of its widgets is cleared, or given back to the latest other
// screen that published in it and is still there. So no order of scene changes, not even two
// screens of one kind built at once, leaves a handle pointing at a freed widget. A widget that
// goes away before its screen (a popup removed by Back) is withdrawn with withdrawHandle.
// Readers still check a handle for null before using it.
//
//   bool P2_MakeUp::init() {
//       ...
//       publishHandle(this, P2_setting, SettingPanel::create());
//       if (P2_setting) addChild(P2_setting, 1000);
//   }
//   removeChild(Multi, true);
//   withdrawHandle(this, Multi);
#pragma once

namespace tarnel {
class Node;
}

namespace screen_handles {

using Writer = void (*)(void* handle, void* value);
using Reader = void* (*)(void* handle);

void publish(tarnel::Node* screen, void* handle, void* value, Writer write, Reader read);
void withdraw(tarnel::Node* screen, void* handle);
// How many screens have a widget published in `handle` now (tests).
int publishers(const void* handle);

template <typename T>
void writeHandle(void* handle, void* value) {
    *static_cast<T**>(handle) = static_cast<T*>(value);
}

template <typename T>
void* readHandle(void* handle) {
    return *static_cast<T**>(handle);
}

}  // namespace screen_handles

// Points `handle` at `widget` (which `screen` owns, or null) for as long as `screen` is there;
// gives `widget` back. With no screen, the handle is only written.
template <typename T>
T* publishHandle(tarnel::Node* screen, T*& handle, T* widget) {
    if (!screen) {
        handle = widget;
        return widget;
    }
    screen_handles::publish(screen, &handle, widget, &screen_handles::writeHandle<T>, &screen_handles::readHandle<T>);
    return widget;
}

// `screen` no longer has a widget in `handle`: cleared (or given back) if it pointed at its own.
template <typename T>
void withdrawHandle(tarnel::Node* screen, T*& handle) {
    screen_handles::withdraw(screen, &handle);
}
