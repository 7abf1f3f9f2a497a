/*
 * What both run-time binding probes share: loading the library and finding
 * a symbol by name (LoadLibrary/GetProcAddress on Windows, dlopen/dlsym
 * elsewhere), binding a function pointer, the "i name value" and
 * "d name value" lines the comparison reads, a failure count, and running
 * a piece of work on a new thread.
 */
#ifndef RPCALC_PROBE_HOST_H
#define RPCALC_PROBE_HOST_H

#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
typedef HMODULE LibraryHandle;
static inline LibraryHandle open_library(const char *path) {
    return LoadLibraryA(path);
}
static inline void *find_symbol(LibraryHandle library, const char *name) {
    /* GetProcAddress gives a FARPROC; pass it on as a data pointer. */
    FARPROC address = GetProcAddress(library, name);
    void *pointer;
    memcpy(&pointer, &address, sizeof pointer);
    return pointer;
}
static const char *const DEFAULT_LIBRARY = "rpcalc.dll";
#else
#include <dlfcn.h>
#include <pthread.h>
typedef void *LibraryHandle;
static inline LibraryHandle open_library(const char *path) {
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
static inline void *find_symbol(LibraryHandle library, const char *name) {
    return dlsym(library, name);
}
static const char *const DEFAULT_LIBRARY = "librpcalc.so";
#endif

static int failures = 0;

/* Stores the address of name into the function pointer at slot (size
 * bytes); a missing name is printed and counted as a failure. */
static inline void bind(LibraryHandle library, const char *name, void *slot, size_t size) {
    void *address = find_symbol(library, name);
    if (address == NULL) {
        printf("missing %s\n", name);
        ++failures;
    }
    memcpy(slot, &address, size);
}

static inline void print_int(const char *name, long value) {
    printf("i %s %ld\n", name, value);
}
static inline void print_double(const char *name, double value) {
    printf("d %s %.17g\n", name, value);
}
static inline void check(int condition, const char *what) {
    if (!condition) {
        printf("failed %s\n", what);
        ++failures;
    }
}

struct ThreadCall {
    void (*work)(void *);
    void *argument;
};

/* Runs work(argument) on a new thread with a stack of stack_bytes (0: the
 * system's default) and waits for it; 0 on success. */
#if defined(_WIN32)
static inline DWORD WINAPI thread_entry(LPVOID parameter) {
    struct ThreadCall *call = parameter;
    call->work(call->argument);
    return 0;
}
static inline int run_on_thread(void (*work)(void *), void *argument, size_t stack_bytes) {
    struct ThreadCall call = {work, argument};
    HANDLE thread = CreateThread(NULL, stack_bytes, thread_entry, &call,
                                 stack_bytes ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0, NULL);
    if (thread == NULL) return 1;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return 0;
}
#else
static inline void *thread_entry(void *parameter) {
    struct ThreadCall *call = parameter;
    call->work(call->argument);
    return NULL;
}
static inline int run_on_thread(void (*work)(void *), void *argument, size_t stack_bytes) {
    struct ThreadCall call = {work, argument};
    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) != 0) return 1;
    if (stack_bytes != 0 && pthread_attr_setstacksize(&attributes, stack_bytes) != 0) return 1;
    const int created = pthread_create(&thread, &attributes, thread_entry, &call);
    pthread_attr_destroy(&attributes);
    if (created != 0) return 1;
    return pthread_join(thread, NULL);
}
#endif

#endif
