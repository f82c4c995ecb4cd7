/*
 * Hands callers one process-wide host pointer; while it is null they share a single recording
 * host, built on first use.
 */
#include "tarnel/platform/Host.h"

#include "tarnel/platform/RecordingHost.h"

namespace tarnel {
namespace {
Host*& currentHost() {
    static Host* backend = nullptr;
    return backend;
}
}  // namespace

Host* host() {
    static RecordingHost fallback;
    Host* backend = currentHost();
    return backend ? backend : &fallback;
}

void setHost(Host* backend) { currentHost() = backend; }

}  // namespace tarnel
