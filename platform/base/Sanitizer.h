#pragma once
// ORV_ASAN is defined where the address sanitizer instruments the code: code that hands out
// memory of its own keeps to the heap there, or tells the sanitizer, so that misuse is caught.
// GCC and Clang say so in different ways.

#if defined(__SANITIZE_ADDRESS__)
#define ORV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_ASAN 1
#endif
#endif
