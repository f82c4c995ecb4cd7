/*
 * Carries out host requests by finding a static Java method by name and signature and calling it
 * on the current thread. Both entry points take the same path: get the environment, look up the
 * target, call, clear any exception, then release the local references. Failures end in a log line
 * or an empty result and are not thrown to the caller.
 */
#include "tarnel/platform/jni/JniHost.h"

#include "tarnel/base/Log.h"
#include "tarnel/platform/jni/JniSupport.h"

namespace tarnel::jni {
namespace {

// The static method, or null (with any lookup exception cleared and one log line).
struct StaticMethod {
    jclass cls = nullptr;
    jmethodID id = nullptr;
};

// Callers test only id. When it is null, cls is null too and there is nothing to release; when it
// is set, the caller must delete cls.
StaticMethod lookUp(JNIEnv* env, const std::string& cls, const std::string& method, const std::string& signature) {
    StaticMethod found;
    found.cls = env->FindClass(cls.c_str());
    if (!found.cls) {
        // A failed lookup leaves a Java exception pending, and most JNI functions must not be
        // called until it is cleared.
        env->ExceptionClear();
        log("host: class %s not found", cls.c_str());
        return found;
    }
    found.id = env->GetStaticMethodID(found.cls, method.c_str(), signature.c_str());
    if (!found.id) {
        env->ExceptionClear();
        log("host: method %s.%s%s not found", cls.c_str(), method.c_str(), signature.c_str());
        env->DeleteLocalRef(found.cls);
        found.cls = nullptr;
    }
    return found;
}

// Reads the end of the signature: "(I)V" gives true, "()Ljava/lang/String;" false. The size check
// keeps size() - 2 from wrapping on shorter text.
bool returnsVoid(const std::string& signature) {
    return signature.size() >= 2 && signature.compare(signature.size() - 2, 2, ")V") == 0;
}

}  // namespace

void JniHost::callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                             std::optional<std::string> argument) {
    JNIEnv* env = currentEnv();
    if (!env) {
        log("host: no Java VM for %s.%s", cls.c_str(), method.c_str());
        return;
    }
    const StaticMethod target = lookUp(env, cls, method, signature);
    if (!target.id) return;

    jstring text = nullptr;
    if (argument) {
        text = env->NewStringUTF(argument->c_str());
        // Null means the string could not be created; the class reference is already held here, so
        // this early return has to release it.
        if (!text) {
            clearPendingException(env, "NewStringUTF");
            env->DeleteLocalRef(target.cls);
            return;
        }
    }
    // JNI has separate call functions for each kind of return type, so the signature decides which
    // is used.
    if (returnsVoid(signature)) {
        if (text) {
            env->CallStaticVoidMethod(target.cls, target.id, text);
        } else {
            env->CallStaticVoidMethod(target.cls, target.id);
        }
    } else {
        // Object results are not used by the game.
        jobject result = text ? env->CallStaticObjectMethod(target.cls, target.id, text)
                              : env->CallStaticObjectMethod(target.cls, target.id);
        if (result) env->DeleteLocalRef(result);
    }
    // Must come before control returns to code that may make further JNI calls; deleting local
    // references is permitted even while an exception is pending.
    clearPendingException(env, method.c_str());
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(target.cls);
}

std::optional<std::string> JniHost::callStaticString(const std::string& cls, const std::string& method,
                                                     const std::string& signature) {
    JNIEnv* env = currentEnv();
    if (!env) return std::nullopt;
    const StaticMethod target = lookUp(env, cls, method, signature);
    if (!target.id) return std::nullopt;

    auto* result = static_cast<jstring>(env->CallStaticObjectMethod(target.cls, target.id));
    std::optional<std::string> text;
    // After an exception the result is not read and text stays empty. A Java method that returns
    // null also ends as nullopt, through toStdString.
    if (!clearPendingException(env, method.c_str())) text = toStdString(env, result);
    if (result) env->DeleteLocalRef(result);
    env->DeleteLocalRef(target.cls);
    return text;
}

}  // namespace tarnel::jni
