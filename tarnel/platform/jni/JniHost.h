// Host requests as static Java calls through the process's Java VM.
//
// Each call looks the class and method up, calls it and deletes every local reference it
// made. A missing class or method does nothing but log one line; any Java exception is
// cleared so that the next call does not abort the VM.
//
//   tarnel::jni::JniHost host;
//   tarnel::setHost(&host);
#pragma once

#include "tarnel/platform/Host.h"

namespace tarnel::jni {

class JniHost final : public Host {
public:
    void callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                        std::optional<std::string> argument) override;
    std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                                const std::string& signature) override;
};

}  // namespace tarnel::jni
