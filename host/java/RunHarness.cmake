# Runs the JVM harness in a fresh writable folder. Under sanitizers the runtime must be
# loaded before the JVM, and the JVM's own signal use must be left alone.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(env_args)
if(SANITIZE)
  execute_process(COMMAND ${CXX} -print-file-name=libasan.so OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CXX} -print-file-name=libubsan.so OUTPUT_VARIABLE ubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND env_args "LD_PRELOAD=${asan}:${ubsan}"
       "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env_args} EGL_PLATFORM=surfaceless
          ${JAVA} -Xcheck:jni -Djava.library.path=${LIBDIR} -cp ${CLASSES}
          org.tarnel.harness.HarnessTest ${RESOURCES} ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "JVM harness failed (${result})")
endif()
