// The process's Java VM and the JNI environment of the calling thread.
//
//   JNI_OnLoad: tarnel::jni::setJavaVM(vm);
//   later, on any thread: if (JNIEnv* env = tarnel::jni::currentEnv()) { ... }
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace tarnel::jni {

void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();
// The calling thread's environment, attaching the thread to the VM when needed; null without a VM.
JNIEnv* currentEnv();

// Clears a pending Java exception; returns true (and logs `context`) when there was one.
bool clearPendingException(JNIEnv* env, const char* context);

// Copies a Java string to UTF-8 (null reference: nullopt).
std::optional<std::string> toStdString(JNIEnv* env, jstring text);

}  // namespace tarnel::jni
