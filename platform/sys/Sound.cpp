/*
 * PlaySound and MessageBeep each fill a SoundRequest and pass it to Play, which calls the
 * process-wide player behind a mutex; a player that throws counts as a failure.
 */
#include "platform/sys/Sound.h"

#include <mutex>
#include <utility>

namespace {

std::mutex g_playerMutex;
SoundPlayer g_player;

BOOL Play(const SoundRequest& request) {
  SoundPlayer player;
  {
    std::lock_guard<std::mutex> lock(g_playerMutex);
    // Copied so that the player runs without the lock and may itself call SetSoundPlayer or
    // PlaySound.
    player = g_player;
  }
  if (!player) return TRUE;
  try {
    return player(request) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace

void SetSoundPlayer(SoundPlayer player) {
  std::lock_guard<std::mutex> lock(g_playerMutex);
  g_player = std::move(player);
}

BOOL PlaySound(const char* fileName, DWORD flags) {
  SoundRequest request;
  request.kind = SoundRequest::Kind::kFile;
  request.fileName = fileName;
  request.flags = flags;
  return Play(request);
}

BOOL MessageBeep(UINT type) {
  SoundRequest request;
  request.kind = SoundRequest::Kind::kBeep;
  request.beepType = type;
  return Play(request);
}
