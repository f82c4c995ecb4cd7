// Delivers the Back key to every registered handler (layers of the running scene with the
// Back key enabled), in the order they registered. Changes during a dispatch apply after it,
// except that a handler removed during it is not called any more. A stop asked for during a
// dispatch (the director does when a scene change is asked for) ends it after the handler
// that is running.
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
    // Ends the dispatch under way after the handler now running (nothing when none runs).
    void stopCurrentDispatch();

private:
    std::vector<KeypadDelegate*> delegates_;
    std::vector<std::pair<KeypadDelegate*, bool>> pending_;  // (delegate, add?)
    bool dispatching_ = false;
    bool stopRequested_ = false;
};

}  // namespace tarnel
