#pragma once
// ORV_FIXED_TLS: thread data of a library loaded with the program (never opened later), which
// therefore sits at a fixed place from the thread pointer and is read without a call. For the
// per-thread state that every received message's allocation, deletion or queueing reads.

#define ORV_FIXED_TLS __attribute__((tls_model("initial-exec")))
