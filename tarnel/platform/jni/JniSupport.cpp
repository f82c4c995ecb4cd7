/*
 * Holds one VM pointer for the whole process and obtains from it the environment of whichever
 * thread asks. Until setJavaVM has stored a VM, currentEnv returns null.
 */
#include "tarnel/platform/jni/JniSupport.h"

#include <atomic>

#include "tarnel/base/Log.h"

namespace tarnel::jni {
namespace {
// Atomic, so one thread can store the pointer while others load it.
std::atomic<JavaVM*> g_vm{nullptr};
}

void setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* getJavaVM() { return g_vm.load(); }

JNIEnv* currentEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    // A JNIEnv is valid only on its own thread, so it is asked for on each call rather than
    // cached.
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) return attached;
        log("jni: cannot attach this thread to the Java VM");
        return nullptr;
    }
    log("jni: the Java VM does not offer JNI 1.4 (state %d)", static_cast<int>(state));
    return nullptr;
}

bool clearPendingException(JNIEnv* env, const char* context) {
    // The false return lets callers use this as a test for whether the preceding call threw.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    log("jni: %s raised a Java exception (cleared)", context);
    return true;
}

std::optional<std::string> toStdString(JNIEnv* env, jstring text) {
    if (!text) return std::nullopt;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearPendingException(env, "GetStringUTFChars");
        return std::nullopt;
    }
    // The characters may not be used after the release below, so they are copied first.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace tarnel::jni
