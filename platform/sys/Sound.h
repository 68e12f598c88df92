#pragma once
// Sounds. The station plays wave files and warning beeps on trades, rejects and mail; here
// nothing is played unless a player is installed, which is also how tests see what would sound.

#include <functional>

#include "platform/base/String.h"
#include "platform/base/Types.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_FILENAME = 0x00020000;

struct SoundRequest {
  enum class Kind { kFile, kBeep };
  Kind kind = Kind::kFile;
  CString fileName;   // kFile: the sound file as the caller named it; empty stops playing
  DWORD flags = 0;    // kFile: SND_* flags
  UINT beepType = 0;  // kBeep: the message-box icon type the beep stands for
};

// Called on the caller's thread for every PlaySound and MessageBeep; returns whether it played.
using SoundPlayer = std::function<bool(const SoundRequest& request)>;

// An empty player restores silence.
void SetSoundPlayer(SoundPlayer player);
// Both report success when nothing is installed: silence is the intended default, not a fault.
BOOL PlaySound(const char* fileName, DWORD flags = SND_FILENAME | SND_ASYNC);
BOOL MessageBeep(UINT type);
