/*
 * Checks that sound requests reach the installed player and that its answer becomes the result of
 * the call. The player is set for the whole process, so the test ends by removing it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/sys/Sound.h"

namespace {

TEST(Sound, SilentByDefaultAndAnInstalledPlayerSeesEveryRequest) {
  EXPECT_TRUE(PlaySound("trade.wav"));
  EXPECT_TRUE(MessageBeep(0x30));

  std::vector<SoundRequest> heard;
  SetSoundPlayer([&heard](const SoundRequest& request) {
    heard.push_back(request);
    return request.fileName != "missing.wav";
  });
  EXPECT_TRUE(PlaySound("C:\\sounds\\trade.wav", SND_FILENAME | SND_ASYNC));
  EXPECT_FALSE(PlaySound("missing.wav"));
  EXPECT_TRUE(MessageBeep(0x30));
  // An exception from the player must come back as a failed call, not escape to the caller.
  SetSoundPlayer([](const SoundRequest&) -> bool { throw std::runtime_error("device gone"); });
  EXPECT_FALSE(PlaySound("trade.wav"));
  SetSoundPlayer(nullptr);
  EXPECT_TRUE(PlaySound("after.wav"));

  // Two files and one beep: calls made before this player was installed or after it was replaced
  // are not recorded.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].kind, SoundRequest::Kind::kFile);
  EXPECT_EQ(heard[0].fileName, "C:\\sounds\\trade.wav");
  EXPECT_EQ(heard[0].flags, SND_FILENAME | SND_ASYNC);
  EXPECT_EQ(heard[2].kind, SoundRequest::Kind::kBeep);
  EXPECT_EQ(heard[2].beepType, 0x30u);
}

}  // namespace
