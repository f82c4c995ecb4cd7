// Delivers the Back key to every registered handler (layers of the running scene with the
// Back key enabled), in the order they registered. Changes during a dispatch apply after it.
#pragma once

#include <vector>

namespace tarnel {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void onBackPressed() {}
};

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    void dispatchBack();

private:
    std::vector<KeypadDelegate*> delegates_;
    std::vector<std::pair<KeypadDelegate*, bool>> pending_;  // (delegate, add?)
    bool dispatching_ = false;
};

}  // namespace tarnel
